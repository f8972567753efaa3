#pragma once
// The friends' part of the battle screen: the field's touch area
// "SelectFriend_Collision", the friend select UI with its six buttons, the
// OK UI, the radius circle, the place-position marker, the enhancement panel,
// the count UI and the special-skill buttons with their description panel,
// wired to the controllers that live there. Built into the screen's canvas.
namespace mamori {

class Button;
class Engine;
class Transform;
class mbBattleMainCanvasRoot;

// The touch area goes first (under everything); call before the rest of the screen.
Button* BuildFieldTouchArea(Engine& engine, Transform* canvasRoot);
// Sets the screen root's friend selection panel and friend selector; taps on
// `touchArea` go to the selector.
void BuildFriendScreen(Engine& engine, Transform* canvasRoot, Button& touchArea, mbBattleMainCanvasRoot& screen);

}  // namespace mamori
