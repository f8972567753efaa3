#pragma once
// Routes the primary pointer to the UI: on a press, the top-most raycast
// target under it across all canvases (overlays over camera canvases, higher
// sortingOrder first, then the later in drawing order), honouring masks,
// viewports, inactive objects and disabled components; then press, drag,
// release and click to the widgets; the mouse wheel to the nearest scroll
// handler under the pointer. A press that lands on UI sets
// Pointer::consumedByUI until it is released, so the field does not take it
// too. An engine service, made with the first canvas. It runs in the Input
// phase of Engine::Tick: the backend (or a TapScript) feeds the Pointer
// before calling Tick, and the field reads it in Update or later.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIEvent.h"

namespace mamori {

class Canvas;
class Component;
class GameObject;
class Graphic;
class Pointer;

class EventSystem : public EngineService {
 public:
  explicit EventSystem(Engine& engine);

  // Movement (in pixels of a 1080-line screen, scaled with the screen's
  // height) after which a press becomes a drag.
  float dragThreshold = 10;

  // The top-most raycast target under a screen point, or null.
  Graphic* Raycast(glm::vec2 screen);
  bool IsPointerOverUI(glm::vec2 screen) { return Raycast(screen) != nullptr; }
  // The component a press at a screen point goes to, or null.
  Component* PressHandlerAt(glm::vec2 screen);
  // The nearest enabled handler at or above a hit object that takes presses.
  static Component* PressHandlerOf(GameObject* hit);
  // The object whose handler took the current press, or null.
  GameObject* pressedObject() const;
  bool dragging() const { return dragging_; }

  // A click went to a control (a button, toggle, ...) that takes it: for a
  // sound that every control makes, added once instead of on each control.
  UIEvent<> onControlClick;

  // The Input-phase step; the engine's hook calls it once per frame.
  void Process();

 private:
  void Scroll(Pointer& pointer);
  void Press(Pointer& pointer);
  void Hold(Pointer& pointer);
  void Release(Pointer& pointer);
  PointerEvent MakeEvent(glm::vec2 position);
  float ThresholdPixels();

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  bool pressing_ = false;
  bool dragging_ = false;
  bool inside_ = false;
  glm::vec2 pressPosition_{0, 0};
  glm::vec2 lastPosition_{0, 0};
  Ref<Component> pressHandler_;
  Ref<Component> dragHandler_;
};

}  // namespace mamori
