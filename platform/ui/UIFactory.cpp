/*
 * Builds UI objects in code, nearly all of them from CreateRect, which places one rectangle in its
 * parent. The composite widgets make their child rectangles first, add the controlling component
 * to the root object and then hand it references to those children. Toggle, slider and dropdown
 * take their starting value last, without notifying, once the parts they control are connected.
 * Child sizes derive from the widget's own height where a square part is needed, so def.size.y
 * should be a real height and not a stretch offset.
 */
#include "platform/ui/UIFactory.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CutoutMask.h"
#include "platform/ui/CutoutRaycastFilter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace mamori::ui {
namespace {

constexpr Color kTrack = {0.35f, 0.35f, 0.35f, 1};
constexpr Color kFill = {0.3f, 0.6f, 1, 1};

}  // namespace

RectTransform* CreateRect(World& world, std::string name, Transform* parent, const RectDef& def) {
  // Creating the object with RectTransform as its transform type is what makes the static_cast
  // below valid; an object created with another transform type must not go through it.
  GameObject* go = world.Create<RectTransform>(std::move(name), parent);
  auto* rt = static_cast<RectTransform*>(&go->transform());
  rt->SetAnchors(def.anchorMin, def.anchorMax);
  rt->SetPivot(def.pivot);
  rt->SetSizeDelta(def.size);
  rt->SetAnchoredPosition(def.position);
  return rt;
}

Canvas* CreateCanvas(World& world, std::string name, int sortingOrder, Transform* parent) {
  // No RectDef is applied here, so the canvas rectangle keeps the placement it is created with.
  GameObject* go = world.Create<RectTransform>(std::move(name), parent);
  auto* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return canvas;
}

Image* CreateImage(World& world, std::string name, Transform* parent, const RectDef& def, Color color,
                   Sprite sprite) {
  auto* image = CreateRect(world, std::move(name), parent, def)->gameObject().AddComponent<Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  return image;
}

Text* CreateText(World& world, std::string name, Transform* parent, const RectDef& def, std::string text,
                 float fontSize, Color color, TextAlign align) {
  auto* label = CreateRect(world, std::move(name), parent, def)->gameObject().AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = align;
  return label;
}

Button* CreateButton(World& world, std::string name, Transform* parent, const RectDef& def, std::string label,
                     float fontSize) {
  Image* image = CreateImage(world, std::move(name), parent, def);
  auto* button = image->gameObject().AddComponent<Button>();
  button->targetGraphic = image;
  // The label is stretched over the whole image. Text turns its raycastTarget off by default, so a
  // press on the words lands on the image, which is the button's target graphic.
  if (!label.empty()) CreateText(world, "Text", &image->transform(), RectDef::Stretch(), std::move(label), fontSize);
  return button;
}

CutoutMask* CreateCutoutMask(World& world, std::string name, Transform* parent, Color color, const RectDef& hole) {
  RectTransform* rt = CreateRect(world, std::move(name), parent, RectDef::Stretch());
  auto* cover = rt->gameObject().AddComponent<CutoutMask>();
  cover->color = color;
  rt->gameObject().AddComponent<CutoutRaycastFilter>()->SetEnabled(false);
  // The hole is a child of the cover, and the cover fills the parent, so a RectDef for the hole
  // reads the same as one given for the parent itself.
  cover->hole = CreateRect(world, "Unmask", rt, hole);
  return cover;
}

Toggle* CreateToggle(World& world, std::string name, Transform* parent, const RectDef& def, std::string label,
                     bool isOn, float fontSize) {
  RectTransform* root = CreateRect(world, std::move(name), parent, def);
  // The box is a square as high as the widget. For a size of 300 by 40 it is 40 wide, the check
  // mark is inset 8 on every side and so 24 wide, and the label runs from 48 to 300: its width is
  // 300 - 48 = 252, and its centre moves 24 to the right.
  float box = def.size.y;
  Image* background = CreateImage(world, "Background", root, RectDef::At({0, 0.5f}, {0, 0}, {box, box}));
  Image* mark = CreateImage(world, "Checkmark", &background->transform(), RectDef::Stretch(box * 0.2f), kFill);
  Text* text = CreateText(world, "Label", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {box * 0.6f, 0}, {-box * 1.2f, 0}},
                          std::move(label), fontSize, Color::White(), TextAlign::MiddleLeft);
  text->raycastTarget = true;  // the label is part of what can be tapped
  auto* toggle = root->gameObject().AddComponent<Toggle>();
  toggle->targetGraphic = background;
  toggle->graphic = mark;
  // The graphic must be assigned before this call, which tints the mark through it. SetIsOn would
  // return early for true, the initial state, and leave the mark untouched.
  toggle->SetIsOnWithoutNotify(isOn);
  return toggle;
}

Slider* CreateSlider(World& world, std::string name, Transform* parent, const RectDef& def, float value) {
  RectTransform* root = CreateRect(world, std::move(name), parent, def);
  // The handle is as wide as the slider is high, and both areas are narrower by that width. With a
  // size of 200 by 20 the slide area runs from 10 to 190, so a handle centred on either end still
  // lies within 0 to 200.
  float h = def.size.y;
  CreateImage(world, "Background", root, {{0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, kTrack);
  RectTransform* fillArea =
      CreateRect(world, "Fill Area", root, {{0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {-h, 0}});
  // Both anchors sit at the left edge and the size is zero, so the fill has no width until its
  // rectangle is changed.
  Image* fill = CreateImage(world, "Fill", fillArea, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, kFill);
  RectTransform* slideArea = CreateRect(world, "Handle Slide Area", root, RectDef::Stretch());
  slideArea->SetSizeDelta({-h, 0});
  Image* handle = CreateImage(world, "Handle", slideArea, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {h, 0}});
  auto* slider = root->gameObject().AddComponent<Slider>();
  slider->fillRect = fill->rectTransform();
  slider->handleRect = handle->rectTransform();
  slider->targetGraphic = handle;
  // Set after fillRect and handleRect, so that the slider already knows both rectangles when it
  // takes its first value.
  slider->SetValueWithoutNotify(value);
  return slider;
}

Dropdown* CreateDropdown(World& world, std::string name, Transform* parent, const RectDef& def,
                         std::vector<std::string> options, float fontSize) {
  Image* image = CreateImage(world, std::move(name), parent, def);
  // The caption leaves 20 free at the left and 60 at the right: in a width of 300 it runs from 20
  // to 240. The arrow is a square ending 10 from the right edge, so it stays clear of the caption
  // up to a height of 50.
  Text* caption = CreateText(world, "Label", &image->transform(),
                             {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, 0}, {-80, 0}}, {}, fontSize, Color::Black(),
                             TextAlign::MiddleLeft);
  CreateText(world, "Arrow", &image->transform(), RectDef::At({1, 0.5f}, {-10, 0}, {def.size.y, def.size.y}),
             "▼", fontSize, Color::Black());
  auto* dropdown = image->gameObject().AddComponent<Dropdown>();
  dropdown->targetGraphic = image;
  dropdown->captionText = caption;
  dropdown->fontSize = fontSize;
  dropdown->options = std::move(options);
  // The caption and the options are in place before the first entry is selected.
  dropdown->SetValueWithoutNotify(0);
  return dropdown;
}

ScrollRect* CreateScrollView(World& world, std::string name, Transform* parent, const RectDef& def,
                             glm::vec2 contentSize, bool horizontal, bool vertical) {
  Image* view = CreateImage(world, std::move(name), parent, def, Color{0, 0, 0, 0.25f});
  view->gameObject().AddComponent<Mask>();
  // Anchor and pivot are both the top-left corner, so content larger than the view extends to the
  // right and downwards. Content 800 high in a view 400 high starts with its top 400 in sight.
  RectTransform* content = CreateRect(world, "Content", &view->transform(), RectDef::At({0, 1}, {0, 0}, contentSize));
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = horizontal;
  scroll->vertical = vertical;
  return scroll;
}

}  // namespace mamori::ui
