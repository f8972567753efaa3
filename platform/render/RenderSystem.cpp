#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace mamori {
namespace {

// The order in the high half, the depth's bits in the low half, both mapped
// so that unsigned comparison follows signed order (-0 and 0 tie).
uint64_t SortKey(int order, float depth) {
  if (depth == 0) depth = 0;
  uint32_t bits = std::bit_cast<uint32_t>(depth);
  bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
  const uint32_t high = static_cast<uint32_t>(order) ^ 0x80000000u;
  return (static_cast<uint64_t>(high) << 32) | bits;
}


// Both lines a renderer's Prepare and Draw read first: its own and the next.
void Prefetch(const Renderer* r) {
  if (!r) return;
  __builtin_prefetch(r);
  __builtin_prefetch(reinterpret_cast<const char*>(r) + 64);
}

template <class T>
void AddTo(std::vector<T*>& list, T* item, int32_t& slot) {
  if (slot >= 0) return;
  slot = static_cast<int32_t>(list.size());
  list.push_back(item);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item, int32_t& slot, int32_t T::*slotOf) {
  if (slot < 0) return;
  T* last = list.back();
  list[slot] = last;
  last->*slotOf = slot;
  list.pop_back();
  slot = -1;
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
  // Only marked: nobody may look at this frame.
  engine.AddPhaseHook(Phase::Render, [this] { stale_ = true; });
}

const DrawList& RenderSystem::drawList() {
  if (stale_) Build();
  return list_;
}

void RenderSystem::Register(Camera* camera) {
  if (camera->registrySlot_ >= 0) return;
  camera->registrySeq_ = nextSeq_++;
  AddTo(cameras_, camera, camera->registrySlot_);
}

void RenderSystem::Unregister(Camera* camera) {
  RemoveFrom(cameras_, camera, camera->registrySlot_, &Camera::registrySlot_);
}

void RenderSystem::Register(Renderer* renderer) {
  if (renderer->registrySlot_ >= 0) return;
  renderer->layer_ = renderer->gameObject().layer();
  AddTo(renderers_, renderer, renderer->registrySlot_);
}

void RenderSystem::Unregister(Renderer* renderer) {
  if (renderer->registrySlot_ < 0) return;
  renderers_[static_cast<size_t>(renderer->registrySlot_)] = nullptr;
  renderer->registrySlot_ = -1;
  ++holes_;
  // Headless runs never build: the holes are closed here too, in amortised constant time.
  if (holes_ * 2 > renderers_.size()) Compact();
}

void RenderSystem::Compact() {
  size_t w = 0;
  for (Renderer* r : renderers_)
    if (r) {
      r->registrySlot_ = static_cast<int32_t>(w);
      renderers_[w++] = r;
    }
  renderers_.resize(w);
  holes_ = 0;
}

const DrawList& RenderSystem::Build() {
  const Screen& screen = engine_.Service<Screen>();
  stale_ = false;
  list_.Clear();
  list_.width = screen.width;
  list_.height = screen.height;

  cameraOrder_.assign(cameras_.begin(), cameras_.end());
  std::sort(cameraOrder_.begin(), cameraOrder_.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->registrySeq_ < b->registrySeq_;
  });
  for (Camera* camera : cameraOrder_) DrawCamera(*camera);
  for (auto& pass : canvasPasses_) pass(list_, nullptr);
  return list_;
}

void RenderSystem::DrawCamera(Camera& camera) {
  RenderView view;
  view.camera = &camera;
  view.viewport = camera.pixelRect();
  view.projection = OrthoProjection::Make(camera.transform().position(), camera.transform().rotation(),
                                          view.viewport, camera.orthographicSize);
  if (view.viewport.w <= 0 || view.viewport.h <= 0) return;

  if (camera.clearFlags == CameraClear::SolidColor) {
    DrawCommand& fill = list_.Add(DrawKind::Fill);
    fill.color = camera.backgroundColor;
    fill.clipped = true;
    fill.clip = view.viewport;
  }

  items_.clear();
  // Renderers lie all over memory: each loop asks for one a few ahead.
  constexpr size_t kAhead = 4;
  for (size_t i = 0; i < renderers_.size(); ++i) {
    if (i + kAhead < renderers_.size()) Prefetch(renderers_[i + kAhead]);
    Renderer* r = renderers_[i];
    if (!r || !((camera.cullingMask >> r->layer_) & 1u)) continue;
    float depth = 0;
    if (!r->Prepare(view, depth)) continue;
    if (std::isnan(depth)) depth = 0;  // a NaN would break the sort's ordering
    const bool ranked = r->drawStamp_ == camera.drawStamp_ && camera.drawStamp_ != 0;
    items_.push_back({SortKey(r->sortingOrder, depth), static_cast<uint32_t>(i), ranked ? r->drawRank_ : kNoRank});
  }
  SortItems(camera);
  // Every command of the world renderers is clipped to the viewport.
  list_.SetDefaultClip(&view.viewport);
  const uint64_t stamp = nextDrawStamp_++;
  camera.drawStamp_ = stamp;
  camera.drawnItems_ = static_cast<uint32_t>(items_.size());
  for (size_t rank = 0; rank < items_.size(); ++rank) {
    if (rank + kAhead < items_.size()) Prefetch(renderers_[items_[rank + kAhead].slot]);
    Renderer* r = renderers_[items_[rank].slot];
    r->drawRank_ = static_cast<uint32_t>(rank);
    r->drawStamp_ = stamp;
    r->Draw(list_, view);
  }
  list_.SetDefaultClip(nullptr);
  for (auto& pass : canvasPasses_) pass(list_, &camera);
}

namespace {

// A stable insertion sort for lists nearly in order; past `budget` moves the
// list was no such thing, and std::stable_sort finishes the job.
template <class T, class Less>
void InsertionSort(std::vector<T>& v, Less less, size_t budget) {
  T* s = v.data();
  for (size_t i = 1; i < v.size(); ++i) {
    if (!less(s[i], s[i - 1])) continue;
    const T moving = s[i];
    size_t j = i;
    do {
      s[j] = s[j - 1];
      --j;
    } while (j > 0 && less(moving, s[j - 1]) && --budget > 0);
    s[j] = moving;
    if (budget == 0) {
      std::stable_sort(v.begin(), v.end(), less);
      return;
    }
  }
}

}  // namespace

void RenderSystem::SortItems(const Camera& camera) {
  if (items_.size() < 2 || !SortFromRanks(camera)) RadixSortItems();
}

bool RenderSystem::SortFromRanks(const Camera& camera) {
  // Those the camera drew last time go where it put them, the rest (newly
  // enabled or back in view) are kept apart in enabling order.
  const size_t n = items_.size();
  const uint32_t last = camera.drawnItems_;
  if (camera.drawStamp_ == 0 || last == 0) return false;
  sorted_.resize(last);
  for (Item& place : sorted_) place.lastRank = kNoRank;  // empty
  fresh_.clear();
  for (const Item& item : items_) {
    if (item.lastRank < last && sorted_[item.lastRank].lastRank == kNoRank) sorted_[item.lastRank] = item;
    else fresh_.push_back(item);
  }
  if (fresh_.size() * 2 > n) return false;  // too little is known: sort from scratch
  // Close the gaps of those not drawn this time.
  size_t m = 0;
  for (const Item& item : sorted_)
    if (item.lastRank != kNoRank) sorted_[m++] = item;
  sorted_.resize(m);

  // Painting order: the key, then the enabling order.
  auto before = [](const Item& x, const Item& y) { return x.key != y.key ? x.key < y.key : x.slot < y.slot; };
  InsertionSort(sorted_, before, 4 * m + 256);
  // The fresh ones are in enabling order: by key they are in painting order.
  InsertionSort(fresh_, [](const Item& x, const Item& y) { return x.key < y.key; }, 4 * fresh_.size() + 256);
  // Merged in place from the back: each fresh one's place is searched for, and
  // the sorted ones past it move up in one block, so each moves once at most
  // and those before the first fresh one's place not at all. (Inserting them
  // one by one moved the whole tail again for each.)
  size_t r = m, k = fresh_.size(), w = m + k;
  sorted_.resize(w);
  Item* s = sorted_.data();
  while (k > 0) {
    const Item& item = fresh_[--k];
    const size_t at = static_cast<size_t>(std::upper_bound(s, s + r, item, before) - s);
    std::move_backward(s + at, s + r, s + w);
    w -= r - at;
    r = at;
    s[--w] = item;
  }
  items_.swap(sorted_);
  return true;
}

void RenderSystem::RadixSortItems() {
  // Eight passes of a byte each at most; a crowd's keys differ in few bytes
  // (one sorting order, depths of one sign and a few exponents).
  const size_t n = items_.size();
  if (n < 2) return;
  uint32_t counts[8][256] = {};
  for (const Item& item : items_)
    for (int b = 0; b < 8; ++b) ++counts[b][(item.key >> (8 * b)) & 0xff];
  sorted_.resize(n);
  Item* from = items_.data();
  Item* to = sorted_.data();
  for (int b = 0; b < 8; ++b) {
    uint32_t* count = counts[b];
    if (count[(from[0].key >> (8 * b)) & 0xff] == n) continue;  // every key has this byte
    uint32_t sum = 0;
    for (int d = 0; d < 256; ++d) {
      const uint32_t c = count[d];
      count[d] = sum;
      sum += c;
    }
    for (size_t i = 0; i < n; ++i) to[count[(from[i].key >> (8 * b)) & 0xff]++] = from[i];
    std::swap(from, to);
  }
  if (from != items_.data()) items_.swap(sorted_);
}

}  // namespace mamori
