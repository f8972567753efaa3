#pragma once
// What the "back" input (Escape, a browser's or phone's back) does on the
// current screen. Each thing a player can back out of (a panel, a dialog,
// the pause screen, a menu's way back) carries a BackAction; a back press
// goes to the shown one of the highest layer, the one shown last among
// equals, and to nothing else. A component on that thing's object; the
// list of shown ones is an engine service made with the first.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace mamori {

class Button;

class BackAction : public Component {
 public:
  // Layers, lowest first: a screen's own way back (pause, leaving a menu),
  // a panel on it, a dialog over the panel, a screen over everything.
  enum Layer : int { kScreen = 0, kPanel = 10, kDialog = 20, kOverlay = 30, kTop = 40 };

  int layer = kScreen;
  // What the press does; empty takes the press and does nothing (a screen
  // that back must not reach under, as the clear panel over the pause button).
  std::function<void()> onBack;

  void OnEnable() override;
  void OnDisable() override;
  // The top one takes the frame's press, whichever of them updates first.
  void Update() override;
};

// The object's back press does what a click on `button` does, while it can be clicked.
BackAction* AddBackAction(GameObject& object, int layer, Button* button);
BackAction* AddBackAction(GameObject& object, int layer, std::function<void()> onBack);

class BackRouter : public EngineService {
 public:
  explicit BackRouter(Engine&) {}

  void Add(BackAction* action);
  void Remove(BackAction* action);
  // The one a back press would go to now, or null.
  BackAction* Top();
  // True once a frame: for the one that takes that frame's press.
  bool Take(int64_t frame);

 private:
  std::vector<Ref<BackAction>> shown_;  // in the order they were shown
  int64_t takenFrame_ = -1;
};

}  // namespace mamori
