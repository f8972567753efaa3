#pragma once
// The friends' part of the battle screen: the field's touch area
// "SelectFriend_Collision", the friend select UI with its six buttons, the
// OK UI, the radius circle, the place-position marker, the enhancement panel,
// the count UI and the special-skill buttons with their description panel,
// wired to the controllers that live there. Built into the screen's canvas.
#include <vector>

#include "platform/core/Ref.h"

namespace mamori {

class Button;
class Engine;
class RectTransform;
class StayOnScreen;
class Transform;
class mbBattleMainCanvasRoot;

// The screen's bottom layer, made before the rest of the screen: the field's
// touch area under everything, and over it the layer of the radius circle and
// the place marker, which belong to the field and so lie under the counters.
struct FieldLayer {
  Button* touchArea = nullptr;
  Transform* marks = nullptr;
};
FieldLayer BuildFieldLayer(Engine& engine, Transform* canvasRoot);
// What opens at a tap (the select, OK and enhancement panels, the place
// marker's rows), kept clear of the friend UI's own counters and skill
// buttons and of whatever else of the screen they are told of.
struct FriendPanels {
  std::vector<Ref<StayOnScreen>> panels;
  void KeepClearOf(RectTransform* part) const;
};
// Sets the screen root's friend selection panel and friend selector; taps on
// the touch area go to the selector.
FriendPanels BuildFriendScreen(Engine& engine, Transform* canvasRoot, const FieldLayer& field,
                               mbBattleMainCanvasRoot& screen);

}  // namespace mamori
