/*
 * Turns one frame's pointer state into calls on the UI components under it. Process refreshes the
 * layout, sends the wheel, then feeds press, hold and release into a small state machine held in
 * pressing_, dragging_, inside_ and two handler references. Press looks the handlers up once, from
 * the graphic that Raycast finds, and the later steps keep to them even when the pointer leaves.
 * Hold and Release do nothing without an earlier Press, and Release clears the state for the next
 * one.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace mamori {
namespace {

enum class Takes { Press, Drag, Scroll };

bool Handles(const PointerHandler& h, Takes what) {
  switch (what) {
    case Takes::Press: return h.HandlesPress();
    case Takes::Drag: return h.HandlesDrag();
    case Takes::Scroll: return h.HandlesScroll();
  }
  return false;
}

// The nearest handler at or above `go` that takes presses (or drags, or the wheel).
Component* FindHandler(GameObject* go, Takes what) {
  // A disabled component, or one that does not take this kind of event, is passed over and the
  // climb goes on, so a press on a label inside a button reaches the button. Null gives null.
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && c->isActiveAndEnabled() && Handles(*h, what)) return c.get();
    }
  }
  return nullptr;
}

Component* FindHandler(GameObject* go, bool drag) { return FindHandler(go, drag ? Takes::Drag : Takes::Press); }

// Handlers are kept as component references and cast back at each use, since a callback may have
// destroyed the component in between.
PointerHandler* AsHandler(const Ref<Component>& ref) { return dynamic_cast<PointerHandler*>(ref.Get()); }

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
  // The hook keeps a bare this, so the object must live as long as the engine can run the phase.
  engine.AddPhaseHook(Phase::Input, [this] { Process(); });
}

Graphic* EventSystem::Raycast(glm::vec2 screen) {
  auto* system = engine_.FindService<CanvasSystem>();
  if (!system) return nullptr;
  system->TopFirst(canvases_);
  for (Canvas* c : canvases_)
    if (Graphic* g = c->Raycast(screen)) return g;
  return nullptr;
}

Component* EventSystem::PressHandlerOf(GameObject* hit) { return FindHandler(hit, Takes::Press); }

Component* EventSystem::PressHandlerAt(glm::vec2 screen) {
  Graphic* hit = Raycast(screen);
  return PressHandlerOf(hit ? &hit->gameObject() : nullptr);
}

GameObject* EventSystem::pressedObject() const {
  Component* c = pressHandler_.Get();
  return c ? &c->gameObject() : nullptr;
}

float EventSystem::ThresholdPixels() {
  const auto* screen = engine_.FindService<Screen>();
  float lines = screen ? static_cast<float>(screen->height) : 1080.0f;
  // At 2160 lines a threshold of 10 becomes 20 pixels; at 720 lines it stays 10, because the
  // factor is never below 1.
  return dragThreshold * std::max(1.0f, lines / 1080.0f);
}

PointerEvent EventSystem::MakeEvent(glm::vec2 position) {
  PointerEvent e;
  e.position = position;
  e.pressPosition = pressPosition_;
  // Measured from lastPosition_: Hold makes its event before moving that on, while Press sets it
  // first and so reports no movement.
  e.delta = position - lastPosition_;
  return e;
}

void EventSystem::Process() {
  // Layout follows the screen before anyone reads a position this frame.
  if (auto* system = engine_.FindService<CanvasSystem>()) system->RefreshAll();
  Pointer& pointer = engine_.Service<Pointer>();
  if (pointer.scrollDelta() != glm::vec2(0)) Scroll(pointer);
  // A release frame still has up() set, so the flag outlasts it and later phases can see that the
  // UI owned the release; the next idle frame clears it.
  if (!pointer.down() && !pointer.held() && !pointer.up()) pointer.consumedByUI = false;
  if (pointer.down() && pointer.up()) {
    // Two edges in one frame: held now means an old press ended and a new
    // one began; not held means a tap pressed and released within the frame.
    if (pointer.held()) {
      Release(pointer);
      Press(pointer);
    } else {
      Press(pointer);
      Release(pointer);
    }
    return;
  }
  if (pointer.down()) Press(pointer);
  else if (pointer.held()) Hold(pointer);
  if (pointer.up()) Release(pointer);
}

void EventSystem::Scroll(Pointer& pointer) {
  Graphic* hit = Raycast(pointer.position());
  Component* handler = FindHandler(hit ? &hit->gameObject() : nullptr, Takes::Scroll);
  if (auto* h = dynamic_cast<PointerHandler*>(handler)) {
    PointerEvent e = MakeEvent(pointer.position());
    e.scrollDelta = pointer.scrollDelta();
    h->OnScroll(e);
  }
}

void EventSystem::Press(Pointer& pointer) {
  glm::vec2 p = pointer.position();
  Graphic* hit = Raycast(p);
  pointer.consumedByUI = hit != nullptr;
  pressing_ = true;
  dragging_ = false;
  pressPosition_ = lastPosition_ = p;
  GameObject* go = hit ? &hit->gameObject() : nullptr;
  // Both are fixed before the first callback, so a change made in OnPointerDown cannot redirect
  // the drag to another component.
  pressHandler_ = FindHandler(go, false);
  dragHandler_ = FindHandler(go, true);
  inside_ = true;
  PointerEvent e = MakeEvent(p);
  if (PointerHandler* h = AsHandler(pressHandler_)) h->OnPointerDown(e);
  if (PointerHandler* h = AsHandler(dragHandler_)) {
    h->OnInitializePotentialDrag(e);
    if (!h->UsesDragThreshold()) {
      dragging_ = true;
      h->OnBeginDrag(e);
    }
  }
}

void EventSystem::Hold(Pointer& pointer) {
  if (!pressing_) return;
  glm::vec2 p = pointer.position();
  PointerEvent e = MakeEvent(p);
  PointerHandler* drag = AsHandler(dragHandler_);
  if (drag && !dragging_ && glm::length(p - pressPosition_) >= ThresholdPixels()) {
    dragging_ = true;
    drag->OnBeginDrag(e);
    // A drag taken by another handler (the scroll view around a button)
    // ends the press there: no click.
    if (pressHandler_.Get() && pressHandler_.Get() != dragHandler_.Get()) {
      if (PointerHandler* h = AsHandler(pressHandler_)) h->OnPointerUp(e);
      pressHandler_.Reset();
    }
  }
  if (dragging_ && drag && p != lastPosition_) drag->OnDrag(e);
  PointerHandler* h = AsHandler(pressHandler_);
  if (h && p != lastPosition_) {  // a finger held still stays where it was
    Graphic* hit = Raycast(p);
    // Handlers are compared, not graphics: sliding from a button's picture to its label is still
    // inside.
    bool inside = FindHandler(hit ? &hit->gameObject() : nullptr, false) == pressHandler_.Get();
    if (inside != inside_) {
      inside_ = inside;
      if (inside) h->OnPointerEnter(e);
      else h->OnPointerExit(e);
    }
  }
  lastPosition_ = p;
}

void EventSystem::Release(Pointer& pointer) {
  if (!pressing_) return;
  glm::vec2 p = pointer.position();
  if (p != lastPosition_) Hold(pointer);  // the last movement first
  // Hold has brought lastPosition_ up to p, so this delta is zero and the movement is not counted
  // twice.
  PointerEvent e = MakeEvent(p);
  if (PointerHandler* h = AsHandler(pressHandler_)) {
    Graphic* hit = Raycast(p);
    bool over = FindHandler(hit ? &hit->gameObject() : nullptr, false) == pressHandler_.Get();
    h->OnPointerUp(e);
    if (over) {
      // Asked before the click, which may disable the control or destroy it.
      auto* control = dynamic_cast<Selectable*>(h);
      const bool takes = control && control->interactable() && control->isActiveAndEnabled();
      h->OnPointerClick(e);
      if (takes) onControlClick.Invoke();
    }
  }
  if (dragging_)
    if (PointerHandler* h = AsHandler(dragHandler_)) h->OnEndDrag(e);
  // Cleared after the callbacks, so pressedObject() and dragging() still answer for this press
  // while they run.
  pressing_ = dragging_ = false;
  pressHandler_.Reset();
  dragHandler_.Reset();
}

}  // namespace mamori
