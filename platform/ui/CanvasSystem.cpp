/*
 * Keeps the list of enabled canvases and decides in what order they are drawn and searched.
 * Canvases enter and leave through Register and Unregister; the render system's canvas pass calls
 * DrawPass, which draws the roots belonging to one camera. DrawOrder sorts the roots across
 * cameras, and TopFirst reverses that so the top-most canvas comes first.
 */
#include "platform/ui/CanvasSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace mamori {

CanvasSystem::CanvasSystem(Engine& engine) {
  engine.Service<RenderSystem>().AddCanvasPass([this](DrawList& list, const Camera* camera) { DrawPass(list, camera); });
  // Wherever there is UI, the pointer is routed to it.
  engine.Service<EventSystem>();
}

// registrySlot_ is the canvas's index in canvases_, or -1 outside it, which makes a second call
// harmless. The sequence number remembers the order of enabling.
void CanvasSystem::Register(Canvas* canvas) {
  if (canvas->registrySlot_ >= 0) return;
  canvas->registrySeq_ = nextSeq_++;
  canvas->registrySlot_ = static_cast<int32_t>(canvases_.size());
  canvases_.push_back(canvas);
}

void CanvasSystem::Unregister(Canvas* canvas) {
  if (canvas->registrySlot_ < 0) return;
  Canvas* last = canvases_.back();
  // The last canvas takes the freed place, so list order means nothing and sorting relies on
  // registrySeq_. Clearing the slot at the end also covers removing the last canvas itself.
  canvases_[canvas->registrySlot_] = last;
  last->registrySlot_ = canvas->registrySlot_;
  canvases_.pop_back();
  canvas->registrySlot_ = -1;
}

namespace {

bool BySorting(const Canvas* a, const Canvas* b, uint64_t seqA, uint64_t seqB) {
  return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : seqA < seqB;
}

}  // namespace

// A null camera selects the overlays, since renderCamera returns null for those.
void CanvasSystem::DrawPass(DrawList& list, const Camera* camera) {
  scratch_.clear();
  for (Canvas* c : canvases_)
    if (c->renderCamera() == camera && c->isRootCanvas()) scratch_.push_back(c);
  std::sort(scratch_.begin(), scratch_.end(),
            [](const Canvas* a, const Canvas* b) { return BySorting(a, b, a->registrySeq_, b->registrySeq_); });
  for (Canvas* c : scratch_) c->Draw(list);
}

void CanvasSystem::DrawOrder(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : canvases_) {
    if (!c->isRootCanvas()) continue;
    const Camera* cam = c->renderCamera();
    if (cam && !cam->isActiveAndEnabled()) continue;  // its camera draws nothing
    out.push_back(c);
  }
  // Camera canvases by their camera's depth, then the overlays; within
  // either by sortingOrder, then by when they were enabled.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    const Camera* ca = a->renderCamera();
    const Camera* cb = b->renderCamera();
    if ((ca == nullptr) != (cb == nullptr)) return ca != nullptr;
    if (ca && cb && ca != cb) {
      // Different cameras at equal depth fall through to sortingOrder.
      if (ca->depth != cb->depth) return ca->depth < cb->depth;
    }
    return BySorting(a, b, a->registrySeq_, b->registrySeq_);
  });
}

void CanvasSystem::RefreshAll() {
  // Refreshes from a copy, so the loop does not depend on canvases_ staying unchanged.
  scratch_.assign(canvases_.begin(), canvases_.end());
  for (Canvas* c : scratch_) c->Refresh();
}

void CanvasSystem::TopFirst(std::vector<Canvas*>& out) {
  DrawOrder(out);
  std::reverse(out.begin(), out.end());
}

}  // namespace mamori
