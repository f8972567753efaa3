/*
 * Builds the debug tools in code and wires each button, toggle and dropdown to a method of a debug
 * component. The three functions at the end are the way in, and each returns before doing anything
 * when the debug tools are off. Registering the scene stores a builder together with the stage
 * names; loading the scene runs BuildDebug, which lays out the fixed rows first, then the scroll
 * list, and last lifts the delete dialog above its siblings. Click handlers hold their targets as
 * Ref and check them when clicked, so a button whose target is gone does nothing.
 */
#include "content/DebugScene.h"

#include "content/MenuParts.h"
#include "content/UiStyle.h"
#include "debug/DebugSwitch.h"
#include "debug/mbDebugDeleteSaveData.h"
#include "debug/mbDebugForceClear.h"
#include "debug/mbDebugFriendInfo.h"
#include "debug/mbDebugStageClear.h"
#include "friends/ParamFriendTable.h"
#include "friends/eFriendID.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"
#include "progress/mbSceneMover.h"

namespace mamori {
namespace {

// Anchors are fractions of the parent with y pointing up, so 1 is the top edge and the offsets
// that lead down from it are negative.
constexpr glm::vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kCenter{0.5f, 0.5f}, kLeft{0, 0.5f};
constexpr Color kBack = Color::Hex(0x30343F);
constexpr Color kRow = Color{1, 1, 1, 0.1f};
// The distance from one stage row to the next. A row is drawn 10 shorter, at 100, which leaves the
// gap between rows.
constexpr float kStageRow = 110;

// T is deduced from both the Ref and the member pointer, so the two must name the same class. The
// Ref is resolved at click time, not when the listener is added.
template <class T>
void OnClick(Button* button, Ref<T> target, void (T::*operation)()) {
  button->onClick.AddListener([target, operation] {
    if (T* t = target.Get()) (t->*operation)();
  });
}

// Placed from the middle of the parent's left edge, like Label, so controls in one row share a
// centre line and differ only in x.
Button* Small(World& world, const std::string& name, Transform* parent, glm::vec2 at, glm::vec2 size,
              const std::string& label) {
  Button* b = ui::CreateButton(world, name, parent, RectDef::At(kLeft, at, size), label, 32);
  style::Dress(*b);
  return b;
}

Text* Label(World& world, const std::string& name, Transform* parent, glm::vec2 at, glm::vec2 size,
            const std::string& text, float fontSize = 36) {
  return ui::CreateText(world, name, parent, RectDef::At(kLeft, at, size), text, fontSize, Color::White(),
                        TextAlign::MiddleLeft);
}

// Returns the bar's transform, not the image: the callers hang the row's controls on it and add
// the row's debug component to the same object. `top` is negative, measured down from the top of
// the parent.
Transform* Row(World& world, const std::string& name, Transform* parent, float top, float height, float width) {
  return &ui::CreateImage(world, name, parent, RectDef::At(kTopLeft, {40, top}, {width, height}), kRow)->transform();
}

// The row holds only the opening button and the component. The dialog is a child of `root`
// instead, because it has to stretch over the whole screen and not over the row. It is left active
// here and handed to the component through m_Dialog.
void BuildDeletePanel(World& world, Transform* root) {
  Transform* row = Row(world, "DeleteSaveData", root, -150, 90, 840);
  auto* panel = row->gameObject().AddComponent<mbDebugDeleteSaveData>();
  Ref<mbDebugDeleteSaveData> to = panel;
  Button* open = Small(world, "DeleteButton", row, {20, 0}, {460, 70}, "セーブデータを全部消す");
  OnClick(open, to, &mbDebugDeleteSaveData::ShowDeleteDialog);

  // Over the whole screen, so nothing else is pressed while it asks.
  Image* dialog = ui::CreateImage(world, "DeleteDialog", root, RectDef::Stretch(), Color{0, 0, 0, 0.7f});
  Image* box = ui::CreateImage(world, "Box", &dialog->transform(), RectDef::At(kCenter, {0, 0}, {900, 420}),
                               Color::White(), Sprite{style::kPanel});
  ui::CreateText(world, "Question", &box->transform(), RectDef::At(kCenter, {0, 80}, {800, 160}),
                 "セーブデータを全部消しますか？\n（元にはもどせません）", 44, style::kInk);
  Button* yes = ui::CreateButton(world, "DeleteYes", &box->transform(), RectDef::At(kCenter, {-180, -110}, {300, 110}),
                                 "消す", 44);
  style::Dress(*yes);
  Button* no = ui::CreateButton(world, "DeleteNo", &box->transform(), RectDef::At(kCenter, {180, -110}, {300, 110}),
                                "やめる", 44);
  style::Dress(*no);
  no->GetComponent<Image>()->sprite = Sprite{style::kPanel};
  // The delete has to come before the scene is loaded again, so its listener is added ahead of the
  // reload below.
  OnClick(yes, to, &mbDebugDeleteSaveData::DeleteAllSaveData);
  // The panels then show the defaults; the load's flush writes the emptied save.
  yes->onClick.AddListener([&world] {
    // The mover is looked up at click time because this builder is not given one. Loading the
    // scene that is already open builds every panel afresh; without a mover the click only
    // deletes.
    if (auto* mover = world.FindObjectOfType<mbSceneMover>()) mover->LoadingSceneNotFullScreen(kDebugScene);
  });
  OnClick(no, to, &mbDebugDeleteSaveData::HideDeleteDialog);
  panel->m_Dialog = &dialog->gameObject();
}

void BuildBeanPanel(World& world, Transform* root) {
  Transform* row = Row(world, "Mame", root, -260, 90, 840);
  auto* panel = row->gameObject().AddComponent<mbDebugFriendInfo>();
  // The bean row and the friend rows share one component class. This flag marks the bean row; the
  // friend rows leave it alone and fill in the name and level texts instead of m_mameNumText.
  panel->m_isMame = true;
  Label(world, "Caption", row, {20, 0}, {120, 70}, "豆");
  panel->m_mameNumText = Label(world, "MameNum", row, {140, 0}, {300, 70}, "0", 44);
  // The bean count can grow to many digits, while the label stays 300 wide.
  panel->m_mameNumText->shrinkToFit = true;
  Ref<mbDebugFriendInfo> to = panel;
  OnClick(Small(world, "DecrementMame", row, {460, 0}, {170, 70}, "-1000"), to, &mbDebugFriendInfo::DecrementMame);
  OnClick(Small(world, "IncrementMame", row, {650, 0}, {170, 70}, "+1000"), to, &mbDebugFriendInfo::IncrementMame);
}

// Builds one level row. The left end carries two texts: an empty one that goes to the component as
// m_charaNameText, and the kind's own name below it. The four buttons step the level by one or
// jump to either end.
void BuildFriendPanel(Engine& engine, Transform* root, eFriendID id, float top) {
  World& world = engine.world();
  const std::string kind(FriendIDName(id));
  Transform* row = Row(world, kind, root, top, 90, 840);
  auto* panel = row->gameObject().AddComponent<mbDebugFriendInfo>();
  panel->m_charaNameText = Label(world, "CharaName", row, {20, 12}, {200, 50}, "", 32);
  // The entry can be null; the row is then still built, with "?" for the name.
  const auto& param = engine.Service<ParamFriendTable>().Get(id);
  Label(world, "Name", row, {20, -24}, {200, 40}, param ? param->m_name : "?", 26);
  Label(world, "LvCaption", row, {220, 0}, {60, 70}, "Lv", 32);
  panel->m_currentLvText = Label(world, "CurrentLv", row, {270, 0}, {90, 70}, "1", 44);
  Ref<mbDebugFriendInfo> to = panel;
  OnClick(Small(world, "DecrementLv", row, {370, 0}, {100, 70}, "-1"), to, &mbDebugFriendInfo::DecrementLv);
  OnClick(Small(world, "IncrementLv", row, {480, 0}, {100, 70}, "+1"), to, &mbDebugFriendInfo::IncrementLv);
  OnClick(Small(world, "SetMinLv", row, {600, 0}, {100, 70}, "1"), to, &mbDebugFriendInfo::SetMinLv);
  OnClick(Small(world, "SetMaxLv", row, {710, 0}, {110, 70}, "99"), to, &mbDebugFriendInfo::SetMaxLv);
}

void BuildStagePanel(World& world, Transform* content, const std::string& stage, float top) {
  // Anchored to both top corners, so the width follows the content: -20 makes the row 20 narrower
  // than its parent, 920 in a content 940 wide. The height is 110 - 10 = 100.
  RectTransform* row = ui::CreateRect(world, stage, content, {{0, 1}, {1, 1}, {0.5f, 1}, {0, top}, {-20, kStageRow - 10}});
  // Only a backdrop, so it must not take pointer hits.
  ui::CreateImage(world, "Back", row, RectDef::Stretch(), kRow)->raycastTarget = false;
  auto* panel = row->gameObject().AddComponent<mbDebugStageClear>();
  panel->m_stageName = Label(world, "StageName", row, {20, 0}, {220, 70}, "", 34);
  // Both toggles start off and the list starts without a choice made here. The component is handed
  // only the name label, not these three widgets, so check mbDebugStageClear before renaming or
  // moving them.
  Toggle* clear = ui::CreateToggle(world, "Toggle_Clear", row, RectDef::At(kLeft, {250, 0}, {190, 56}), "クリア", false, 30);
  Toggle* unlock =
      ui::CreateToggle(world, "Toggle_UnLock", row, RectDef::At(kLeft, {450, 0}, {190, 56}), "解放", false, 30);
  Dropdown* rank = ui::CreateDropdown(world, "Rank", row, RectDef::At(kLeft, {650, 0}, {160, 64}),
                                      {"S", "A", "B", "C", "D"}, 34);
  Ref<mbDebugStageClear> to = panel;
  // The three listeners drop the new value the event brings, since the setters take no argument.
  // Each one just tells the panel which of its widgets changed.
  clear->onValueChanged.AddListener([to](bool) {
    if (mbDebugStageClear* p = to.Get()) p->SetClearFlag();
  });
  unlock->onValueChanged.AddListener([to](bool) {
    if (mbDebugStageClear* p = to.Get()) p->SetUnLockFlag();
  });
  rank->onValueChanged.AddListener([to](int) {
    if (mbDebugStageClear* p = to.Get()) p->SetClearRank();
  });
}

// Runs on each load of the scene, including the reload after a delete, so it must build everything
// from nothing and leave `stages` untouched.
void BuildDebug(Engine& engine, const std::vector<std::string>& stages) {
  World& world = engine.world();
  const FramedCanvas framed = MakeFramedCanvas(engine, "Canvas_Debug", kBack);
  Transform* root = framed.root;
  ui::CreateImage(world, "Back", root, RectDef::Stretch(), kBack)->raycastTarget = false;
  mbSceneMover* mover = world.Create("SceneMover")->AddComponent<mbSceneMover>();
  ui::CreateText(world, "Title", root, RectDef::At(kTopLeft, {260, -70}, {460, 100}), "デバッグ", 64, Color::White());

  // Named after its scene, as the scene mover's buttons are.
  Button* back = ui::CreateButton(world, "01_SelectLevel", root, RectDef::At(kTopRight, {-230, -70}, {400, 100}),
                                  "ステージ選択へ", 40);
  style::Dress(*back);
  // Both are checked before the click acts: the mover does the loading, and the button's own
  // object supplies the scene name.
  Ref<mbSceneMover> m = mover;
  Ref<GameObject> self = &back->gameObject();
  back->onClick.AddListener([m, self] {
    if (m && self) m->LoadingSceneNotFullScreenFromAttachGameObjectName(self.Get());
  });

  BuildDeletePanel(world, root);
  BuildBeanPanel(world, root);
  // Rows are 90 high and 100 apart, starting under the bean row: index 0 sits at -370, index 2 at
  // -370 - 200 = -570. The place comes from FriendIndex, not from the order of the loop.
  for (eFriendID id : kAllFriendIDs)
    BuildFriendPanel(engine, root, id, -370 - 100.0f * static_cast<float>(FriendIndex(id)));

  // Ten units of margin above the first row are added to the rows' pitch. For three stages that is
  // 340: the rows start at -10, -120 and -230, and the last ends at -330, 10 above the bottom.
  // With no stages only the margin is left.
  const float height = kStageRow * static_cast<float>(stages.size()) + 10;
  // Hung on the right edge and stretched vertically. The height is the parent's less 260 and the
  // centre is 60 lower, so 130 + 60 = 190 stays free above for the title line and 130 - 60 = 70
  // below.
  ScrollRect* scroll = ui::CreateScrollView(world, "StageScroll", root,
                                            {{1, 0}, {1, 1}, {1, 0.5f}, {-40, -60}, {940, -260}}, {940, height});
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Transform* content = scroll->content.Get();
  for (size_t i = 0; i < stages.size(); ++i)
    BuildStagePanel(world, content, stages[i], -10 - kStageRow * static_cast<float>(i));
  // The delete dialog lies over everything.
  if (GameObject* dialog = world.Find("DeleteDialog")) dialog->transform().SetAsLastSibling();
}

}  // namespace

// With the tools off the name "Debug" is never registered here, so nothing should try to open it.
// With them on, the names are moved into the stored builder, which keeps them for as long as it is
// registered and can therefore run many times.
void RegisterDebugScene(Engine& engine, std::vector<std::string> stageNames) {
  if (!DebugToolsOn(engine)) return;
  engine.scenes().Register(kDebugScene, [stages = std::move(stageNames)](Engine& e) { BuildDebug(e, stages); });
}

void AddDebugEntry(Engine& engine, Transform* parent) {
  if (!DebugToolsOn(engine)) return;
  World& world = engine.world();
  // The object's name doubles as the name of the scene to open, so it has to stay kDebugScene.
  Button* button = ui::CreateButton(world, kDebugScene, parent, RectDef::At({1, 0}, {-170, 80}, {260, 90}), "デバッグ", 36);
  button->GetComponent<Image>()->sprite = Sprite{style::kPanel};
  Ref<GameObject> self = &button->gameObject();
  // The world is captured by reference and must outlive the button. The mover is searched for on
  // the click, so it may be created after this button.
  button->onClick.AddListener([&world, self] {
    auto* mover = world.FindObjectOfType<mbSceneMover>();
    if (mover && self) mover->LoadingSceneNotFullScreenFromAttachGameObjectName(self.Get());
  });
}

void AddForceClearButton(Engine& engine, Transform* screenRoot) {
  if (!DebugToolsOn(engine)) return;
  Button* button = ui::CreateButton(engine.world(), "ForceClear", screenRoot,
                                    RectDef::At({1, 1}, {-385, -95}, {270, 80}), "強制クリア", 34);
  // Between the wave counter and the speed buttons, in a colour no player control has.
  Image* image = button->GetComponent<Image>();
  image->sprite = Sprite{style::kPanel};
  image->color = Color::Hex(0xFFB0B0);
  auto* clear = button->gameObject().AddComponent<mbDebugForceClear>();
  // The Ref is spelled out because a template parameter is not deduced through the conversion from
  // a raw pointer.
  OnClick(button, Ref<mbDebugForceClear>(clear), &mbDebugForceClear::ForceClear);
}

}  // namespace mamori
