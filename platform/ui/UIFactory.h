#pragma once
// Builders for UI objects and ready-made widgets (a button with its label, a
// slider with fill and handle, a scroll view with its content ...), for scene
// builders and tests. Each returns the main component; the World owns all.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"

namespace mamori {

class Button;
class Canvas;
class CutoutMask;
class Dropdown;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class Transform;
class World;

// Where a new UI rectangle goes in its parent (canvas units, y up).
struct RectDef {
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0, 0};  // anchoredPosition
  glm::vec2 size{100, 100};  // sizeDelta

  // Fills the parent, `inset` in from every side.
  static RectDef Stretch(float inset = 0) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}}; }
  // A box of `size` whose anchor and pivot are the same point of the parent
  // ((0,0) bottom-left .. (1,1) top-right), moved by `position`.
  static RectDef At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    return {anchor, anchor, anchor, position, size};
  }
};

namespace ui {

RectTransform* CreateRect(World& world, std::string name, Transform* parent, const RectDef& def = {});
// An overlay canvas at the root (or under `parent`).
Canvas* CreateCanvas(World& world, std::string name, int sortingOrder = 0, Transform* parent = nullptr);
Image* CreateImage(World& world, std::string name, Transform* parent, const RectDef& def,
                   Color color = Color::White(), Sprite sprite = {});
Text* CreateText(World& world, std::string name, Transform* parent, const RectDef& def, std::string text,
                 float fontSize = 32, Color color = Color::Black(), TextAlign align = TextAlign::MiddleCenter);
// An Image with a Button and, when `label` is given, a "Text" child.
Button* CreateButton(World& world, std::string name, Transform* parent, const RectDef& def, std::string label = {},
                     float fontSize = 36);
// A "Background" box at the left with its "Checkmark", and a "Label".
Toggle* CreateToggle(World& world, std::string name, Transform* parent, const RectDef& def, std::string label,
                     bool isOn = true, float fontSize = 32);
// Horizontal, left to right: "Background", "Fill Area/Fill", "Handle Slide Area/Handle".
Slider* CreateSlider(World& world, std::string name, Transform* parent, const RectDef& def, float value = 0);
// An Image with the Dropdown and its caption "Label".
Dropdown* CreateDropdown(World& world, std::string name, Transform* parent, const RectDef& def,
                         std::vector<std::string> options, float fontSize = 32);
// A masked viewport with a "Content" child of `contentSize` pinned to its
// top-left corner.
// A cover stretched over `parent` in `color`, with its CutoutRaycastFilter
// (off: no touch gets through) and its hole, a child "Unmask" placed by `hole`.
CutoutMask* CreateCutoutMask(World& world, std::string name, Transform* parent, Color color,
                             const RectDef& hole = {});
ScrollRect* CreateScrollView(World& world, std::string name, Transform* parent, const RectDef& def,
                             glm::vec2 contentSize, bool horizontal = false, bool vertical = true);

}  // namespace ui
}  // namespace mamori
