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
  renderer->registrySeq_ = nextSeq_++;
  AddTo(renderers_, renderer, renderer->registrySlot_);
}

void RenderSystem::Unregister(Renderer* renderer) {
  RemoveFrom(renderers_, renderer, renderer->registrySlot_, &Renderer::registrySlot_);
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
  for (const Camera* camera : cameraOrder_) DrawCamera(*camera);
  for (auto& pass : canvasPasses_) pass(list_, nullptr);
  return list_;
}

void RenderSystem::DrawCamera(const Camera& camera) {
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
  for (Renderer* r : renderers_) {
    if (!((camera.cullingMask >> r->gameObject().layer()) & 1u)) continue;
    float depth = 0;
    if (!r->Prepare(view, depth)) continue;
    if (std::isnan(depth)) depth = 0;  // a NaN would break the sort's ordering
    items_.push_back({SortKey(r->sortingOrder, depth), r->registrySeq_, r});
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    return a.key != b.key ? a.key < b.key : a.seq < b.seq;
  });
  for (const Item& item : items_) {
    size_t first = list_.size();
    item.renderer->Draw(list_, view);
    for (size_t i = first; i < list_.size(); ++i) {
      DrawCommand& c = list_.at(i);
      c.clipped = true;
      c.clip = view.viewport;
    }
  }
  for (auto& pass : canvasPasses_) pass(list_, &camera);
}

}  // namespace mamori
