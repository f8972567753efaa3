/*
 * Enabled actions register with a shared router and leave it when disabled. Each polls the pointer
 * in its own Update, and the callback runs only for the router's top action, once it has claimed
 * the frame.
 */
#include "presentation/BackAction.h"

#include <algorithm>

#include "platform/input/Pointer.h"
#include "platform/ui/Button.h"

namespace mamori {

void BackAction::OnEnable() { engine().Service<BackRouter>().Add(this); }
void BackAction::OnDisable() { engine().Service<BackRouter>().Remove(this); }

void BackAction::Update() {
  const Pointer* pointer = engine().FindService<Pointer>();
  if (!pointer || !pointer->backPressed()) return;
  BackRouter& router = engine().Service<BackRouter>();
  // Top is tested first because Take uses up the frame. Take also stops an action uncovered by the
  // callback from answering the same press.
  if (router.Top() != this || !router.Take(engine().time().frameCount())) return;
  // A copy: the action may hide or destroy its own object.
  if (std::function<void()> action = onBack) action();
}

BackAction* AddBackAction(GameObject& object, int layer, std::function<void()> onBack) {
  BackAction* action = object.AddComponent<BackAction>();
  action->layer = layer;
  action->onBack = std::move(onBack);
  return action;
}

BackAction* AddBackAction(GameObject& object, int layer, Button* button) {
  Ref<Button> target = button;
  return AddBackAction(object, layer, [target] {
    if (Button* b = target.Get(); b && b->interactable() && b->gameObject().activeInHierarchy()) b->onClick.Invoke();
  });
}

void BackRouter::Add(BackAction* action) {
  // Keeps one entry per action and moves a re-added one to the end, where it wins ties.
  Remove(action);
  shown_.emplace_back(action);
}

void BackRouter::Remove(BackAction* action) {
  // Also drops entries whose action no longer exists.
  std::erase_if(shown_, [action](const Ref<BackAction>& r) { return !r || r.Get() == action; });
}

BackAction* BackRouter::Top() {
  BackAction* top = nullptr;
  // With layers 10, 20, 20 the third wins, as >= favours the later entry.
  for (const Ref<BackAction>& r : shown_)
    if (BackAction* a = r.Get(); a && a->isActiveAndEnabled() && (!top || a->layer >= top->layer)) top = a;
  return top;
}

bool BackRouter::Take(int64_t frame) {
  if (takenFrame_ == frame) return false;
  takenFrame_ = frame;
  return true;
}

}  // namespace mamori
