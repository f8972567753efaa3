#pragma once
// Builds the frame's draw list: for each enabled camera in order of depth,
// its clear, the world renderers of its culling mask and the canvases drawn
// by it; then the screen-space canvases. Built when the frame's list is first
// asked for, so a headless run that shows nothing builds none. An engine service.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"

namespace mamori {

class Camera;
class Renderer;

class RenderSystem : public EngineService {
 public:
  explicit RenderSystem(Engine& engine);

  // The list of the last frame, built on the first call after its render
  // phase (ask right after the Tick: it shows the world as it is then).
  const DrawList& drawList();
  // Builds the list now for the current Screen size.
  const DrawList& Build();

  // The UI draws through passes: each is called once per camera, after that
  // camera's world renderers (camera set), and once after every camera
  // (camera null) for the screen-space canvases.
  using CanvasPass = std::function<void(DrawList&, const Camera* camera)>;
  void AddCanvasPass(CanvasPass pass) { canvasPasses_.push_back(std::move(pass)); }

  // Cameras and renderers join while enabled on an active object (their
  // OnEnable and OnDisable call these), so building never walks the world.
  void Register(Camera* camera);
  void Unregister(Camera* camera);
  void Register(Renderer* renderer);
  void Unregister(Renderer* renderer);
  size_t cameraCount() const { return cameras_.size(); }
  size_t rendererCount() const { return renderers_.size() - holes_; }

 private:
  // Sorted by `key` (sortingOrder, then depth, packed so that one integer
  // compare orders both), ties by `slot`, the renderer's place in renderers_,
  // which is the order they were enabled in. That and the renderer's rank in
  // the camera's last drawing (kNoRank: not drawn then) are copied in, so
  // sorting touches no renderer, and an item is 16 bytes.
  static constexpr uint32_t kNoRank = UINT32_MAX;
  struct Item {
    uint64_t key;
    uint32_t slot;
    uint32_t lastRank;
  };
  static_assert(sizeof(Item) == 16, "a draw item is 16 bytes");
  void DrawCamera(Camera& camera);
  // Puts items_ in painting order: by key, ties by enabling order. From
  // one frame to the next a scene's order barely changes, so when most items
  // carry a rank from the camera's last drawing they are sorted from there;
  // otherwise they are radix sorted.
  void SortItems(const Camera& camera);
  void RadixSortItems();
  bool SortFromRanks(const Camera& camera);
  // Closes the holes left by unregistered renderers, keeping the order.
  void Compact();

  Engine& engine_;
  DrawList list_;
  std::vector<CanvasPass> canvasPasses_;
  std::vector<Camera*> cameras_;
  // In the order they were enabled (a leaver leaves a null until the next
  // compaction), so the items need no tie-break of their own.
  std::vector<Renderer*> renderers_;
  size_t holes_ = 0;
  uint64_t nextSeq_ = 1;
  uint64_t nextDrawStamp_ = 1;
  bool stale_ = false;  // a frame has ended since the list was built
  // Scratch kept across frames so that a steady scene allocates nothing.
  std::vector<Camera*> cameraOrder_;
  std::vector<Item> items_, sorted_, fresh_;
};

}  // namespace mamori
