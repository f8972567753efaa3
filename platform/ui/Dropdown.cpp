/*
 * Builds the option list from ordinary UI objects each time it opens and destroys them when it
 * closes. Show puts a blocker and a list under the outermost canvas and wires their buttons back
 * to Hide and Choose; Choose goes through SetValue, so a pick and a call from code take the same
 * path to the caption and the listeners. list_ alone tells whether the list is open. Since the
 * rows are made from options at opening, later changes to options do not reach an open list.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace mamori {
namespace {

// With equal anchors sizeDelta is the size itself; with anchors apart it is added to the parent's
// span between them.
RectTransform* MakeRect(World& world, const char* name, RectTransform* parent, glm::vec2 anchorMin,
                        glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 sizeDelta) {
  GameObject* go = world.Create<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(&go->transform());
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(sizeDelta);
  rt->SetAnchoredPosition(position);
  return rt;
}

// Climbs to the top and keeps the last enabled canvas met, so that a dropdown in a nested canvas
// does not open its list inside that one.
Canvas* OutermostCanvas(const Transform& from) {
  Canvas* found = nullptr;
  for (const Transform* t = &from; t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) found = c;
  return found;
}

}  // namespace

int Dropdown::Clamp(int index) const {
  if (options.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
  index = Clamp(index);
  // Compared after clamping: with three options and value 2, SetValue(9) is no change.
  if (index == value_) return;
  SetValueWithoutNotify(index);
  onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
  value_ = Clamp(index);
  RefreshShownValue();
}

// Clamps once more because options may have shrunk since value_ was stored; value_ itself stays as
// it was.
void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.Get())
    caption->text = options.empty() ? std::string() : options[static_cast<size_t>(Clamp(value_))];
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (!interactable() || !isActiveAndEnabled()) return;
  if (isExpanded())
    Hide();
  else
    Show();
}

// Listeners run while the list is still open. If one of them disables the dropdown, the Hide here
// finds nothing left to do.
void Dropdown::Choose(int index) {
  SetValue(index);
  Hide();
}

void Dropdown::Show() {
  if (isExpanded() || options.empty()) return;
  auto* self = dynamic_cast<RectTransform*>(&transform());
  Canvas* canvas = OutermostCanvas(transform());
  RectTransform* root = canvas ? canvas->rectTransform() : nullptr;
  if (!self || !root) {
    engine().log().Warning("Dropdown \"" + gameObject().name() + "\" is not inside a canvas; its list cannot open");
    return;
  }
  World& w = world();
  // The listeners hold a Ref instead of this, so a click after the dropdown is gone does nothing.
  Ref<Dropdown> me(this);

  // A clear sheet over the whole canvas: a tap beside the list closes it.
  RectTransform* blocker = MakeRect(w, "Dropdown Blocker", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  blocker->gameObject().AddComponent<Image>()->color = Color::Clear();
  auto* close = blocker->gameObject().AddComponent<Button>();
  close->transition = Selectable::Transition::None;
  close->onClick.AddListener([me] {
    if (Dropdown* d = me.Get()) d->Hide();
  });

  // The list hangs below the dropdown, or above it when there is no room.
  glm::vec2 bottomLeft, bottomRight, topLeft;
  // Corners run bottom-left, top-left, top-right, bottom-right. The list is anchored to the
  // canvas's centre, so these local points serve as its anchored position as long as the canvas's
  // pivot is (0.5, 0.5).
  auto corners = self->worldCorners();
  root->ScreenPointToLocal(glm::vec2(corners[0]), bottomLeft);
  root->ScreenPointToLocal(glm::vec2(corners[3]), bottomRight);
  root->ScreenPointToLocal(glm::vec2(corners[1]), topLeft);
  float rowHeight = itemHeight > 0 ? itemHeight : self->size().y;
  int count = static_cast<int>(options.size());
  int shown = maxVisibleItems > 0 ? std::min(count, maxVisibleItems) : count;
  float listHeight = rowHeight * static_cast<float>(shown);
  float width = bottomRight.x - bottomLeft.x;
  // With the canvas's lower edge at -300, the dropdown's at -100 and six rows of 40, the list
  // would end at -340, so it opens upward.
  bool below = bottomLeft.y - listHeight >= root->rect().y;
  RectTransform* list = below ? MakeRect(w, "Dropdown List", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, bottomLeft,
                                         {width, listHeight})
                              : MakeRect(w, "Dropdown List", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, topLeft,
                                         {width, listHeight});
  GameObject& listGo = list->gameObject();
  listGo.AddComponent<Image>()->color = listColor;
  listGo.AddComponent<Mask>();
  RectTransform* content =
      MakeRect(w, "Content", list, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, rowHeight * static_cast<float>(count)});
  auto* scroll = listGo.AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;

  const Text* caption = captionText.Get();
  float size = fontSize > 0 ? fontSize : caption ? caption->fontSize : 32;
  for (int i = 0; i < count; ++i) {
    RectTransform* item = MakeRect(w, "Item", content, {0, 1}, {1, 1}, {0.5f, 1},
                                   {0, -rowHeight * static_cast<float>(i)}, {0, rowHeight});
    GameObject& itemGo = item->gameObject();
    itemGo.SetName("Item " + std::to_string(i) + ": " + options[static_cast<size_t>(i)]);
    itemGo.AddComponent<Image>()->color = i == value_ ? chosenItemColor : listColor;
    auto* pick = itemGo.AddComponent<Button>();
    pick->onClick.AddListener([me, i] {
      if (Dropdown* d = me.Get()) d->Choose(i);
    });
    // A size delta of -20 about a centred pivot leaves 10 units free at either side.
    RectTransform* label = MakeRect(w, "Text", item, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
    auto* text = label->gameObject().AddComponent<Text>();
    text->text = options[static_cast<size_t>(i)];
    text->fontSize = size;
    text->color = textColor;
    text->alignment = TextAlign::MiddleLeft;
    text->wrap = false;
  }
  // Scrolled so that the chosen option is in view.
  if (count > shown)
    scroll->SetVerticalNormalizedPosition(
        std::clamp(1 - static_cast<float>(value_) / static_cast<float>(count - shown), 0.0f, 1.0f));

  blocker_ = &blocker->gameObject();
  list_ = &listGo;
}

void Dropdown::Hide() {
  for (Ref<GameObject>* part : {&list_, &blocker_}) {
    // An object already being destroyed, say along with its canvas, is only forgotten.
    if (GameObject* go = part->Get(); go && !go->destroyPending()) {
      go->SetActive(false);  // gone for drawing and the pointer at once
      world().Destroy(go);
    }
    part->Reset();
  }
}

}  // namespace mamori
