#pragma once
// The root of a UI tree: sizes and places its RectTransform for the screen
// (or a camera's viewport), scaled from a reference resolution, and draws the
// tree in hierarchy order, clipped by masks. A component on the root UI object.
//
// Scale: pixels per canvas unit, a blend in log space between the viewport's
// width and height against the reference (1920x1080): 0 follows the width,
// 1 the height. A 16:9 viewport gets viewport width / 1920 whatever the blend.
// A Canvas below another Canvas is drawn as part of the outer one.
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/DrawList.h"
#include "platform/render/Rect.h"

namespace mamori {

class Camera;
class Graphic;
class RectTransform;

enum class CanvasRenderMode : uint8_t {
  ScreenSpaceOverlay,  // the whole screen, on top of every camera
  ScreenSpaceCamera,   // inside worldCamera's viewport, after its world
};

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  // The camera of a ScreenSpaceCamera canvas; without one it draws as an overlay.
  Ref<Camera> worldCamera;
  // Among canvases drawn at the same place, higher is drawn later (on top).
  int sortingOrder = 0;
  glm::vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  // Snaps image corners to whole pixels (crisp edges, jumpier motion).
  bool pixelPerfect = false;
  // Distance of a camera canvas in front of its camera. Kept as authored:
  // camera canvases always draw over their camera's world.
  float planeDistance = 100;

  static float ScaleFor(glm::vec2 viewportPixels, glm::vec2 referenceResolution, float matchWidthOrHeight);

  // Null when the object was not made with a RectTransform.
  RectTransform* rectTransform() const;
  // The camera it is drawn by now, or null when it draws as an overlay.
  const Camera* renderCamera() const;
  // False for a canvas inside another canvas.
  bool isRootCanvas() const;
  // As of the last Refresh: the viewport in screen pixels, pixels per unit.
  const Rect& pixelRect() const { return pixelRect_; }
  float scaleFactor() const { return scale_; }

  // Sizes and places the root for the current screen or viewport; the
  // tree below lays itself out from it. Cheap when nothing changed.
  void Refresh();
  // Refreshes, then adds the tree's commands to the list.
  void Draw(DrawList& list);
  // Refreshes, then the top-most raycast target under a screen point, or null.
  Graphic* Raycast(glm::vec2 screen);

  // Visits the tree's enabled graphics in drawing order with the clip that
  // applies to each (`drawn` false for a mask's hidden graphic).
  using Visitor = std::function<void(Graphic&, bool clipped, const Rect& clip, bool drawn)>;
  void Walk(const Visitor& visit);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CanvasSystem;
  static void WalkNode(RectTransform& rt, bool clipped, Rect clip, const Visitor& visit);
  int32_t registrySlot_ = -1;
  uint64_t registrySeq_ = 0;
  Rect pixelRect_{0, 0, 1920, 1080};
  float scale_ = 1;
};

}  // namespace mamori
