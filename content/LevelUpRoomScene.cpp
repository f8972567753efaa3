/*
 * Sets up the room where friend kinds are levelled up: a picture template for each kind, the
 * pop-up that pages through them and the scene itself. Registration reads the speech lines and
 * stores the builders as functions, while skeleton files wait until a picture is built. When the
 * scene opens, it first asks ContentProblems about friends and lines, and an entry there brings up
 * an error screen instead of the room. Otherwise the room gets the pop-up's path and parent, and
 * the pop-up holds parameters, lines and picture paths in arrays indexed by FriendIndex.
 */
#include "content/LevelUpRoomScene.h"

#include <array>
#include <memory>

#include "content/ContentErrorScreen.h"
#include "content/ContentProblems.h"
#include "content/EconomyMenu.h"
#include "content/FriendTemplates.h"
#include "content/SceneMusic.h"
#include "content/UiStyle.h"
#include "economy/mbLevelUpPopUp.h"
#include "economy/mbLevelUpRoom.h"
#include "friends/ParamFriendTable.h"
#include "platform/core/ContentPath.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/render/SkeletonLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextReveal.h"
#include "platform/ui/UIFactory.h"
#include "presentation/RandomTextArray.h"

namespace mamori {
namespace {

namespace fs = std::filesystem;

// The middle of the pop-up's left edge: x counts from the left and y from mid-height, so with a
// panel 860 high the top is at 430 and the bottom at -430.
constexpr glm::vec2 kLeft{0, 0.5f};
constexpr glm::vec2 kPanelSize{1760, 860};
constexpr float kPictureSide = 480;
constexpr const char* kSpeech = "art/ui/speech.svg";
constexpr const char* kWidePanel = "art/ui/panel_wide.svg";
constexpr const char* kTallPanel = "art/ui/panel_tall.svg";
constexpr const char* kArrowRight = "art/ui/arrow.svg";
constexpr const char* kArrowLeft = "art/ui/arrow_left.svg";
constexpr const char* kBean = "art/effects/bean.svg";

using Lines = std::array<std::shared_ptr<const RandomTextArray>, kFriendKindCount>;

// A label placed from the pop-up's left edge, its text from the top left.
Text* Label(World& world, const std::string& name, Transform* parent, glm::vec2 at, glm::vec2 size,
            const std::string& text, float fontSize, Color color, TextAlign align = TextAlign::UpperLeft) {
  // The pivot {0, 1} makes `at` the top left corner: the name at y 390 starts 40 below the panel's
  // top. Labels 560 wide from x 620 end at 1180, 20 short of the figures' card.
  return ui::CreateText(world, name, parent, RectDef{kLeft, kLeft, {0, 1}, at, size}, text, fontSize, color, align);
}

// A box centred on `at`, from the pop-up's left edge.
RectDef Centered(glm::vec2 at, glm::vec2 size) { return RectDef{kLeft, kLeft, {0.5f, 0.5f}, at, size}; }

// One row of the figures: its caption on the left, the value or values on the right.
Text* Row(World& world, Transform* card, const std::string& name, float y, const std::string& caption) {
  // On the 520-wide card the caption takes x 30 to 260 and the value 260 to 460, which leaves the
  // right end free for a unit or a bean icon. y is negative, counted down from the card's top.
  ui::CreateText(world, name + "Caption", card, RectDef::At({0, 1}, {30, y}, {230, 56}), caption, 34, style::kInk,
                 TextAlign::MiddleLeft);
  Text* value = ui::CreateText(world, name, card, RectDef::At({0, 1}, {260, y}, {200, 56}), "", 40, style::kBrown,
                               TextAlign::MiddleRight);
  value->shrinkToFit = true;  // the beans owned run up to 2,147,483,647
  return value;
}

// "now → next" on one row.
std::pair<Text*, Text*> TwoRow(World& world, Transform* card, const std::string& now, const std::string& next,
                               float y, const std::string& caption) {
  // Four columns share the card's width: the caption from 30, the current value from 230, the
  // arrow from 350 and the next value from 400 to 515.
  ui::CreateText(world, now + "Caption", card, RectDef::At({0, 1}, {30, y}, {200, 56}), caption, 34, style::kInk,
                 TextAlign::MiddleLeft);
  Text* a = ui::CreateText(world, now, card, RectDef::At({0, 1}, {230, y}, {120, 56}), "", 40, style::kBrown,
                           TextAlign::MiddleRight);
  ui::CreateText(world, now + "Arrow", card, RectDef::At({0, 1}, {350, y}, {50, 56}), "→", 34, style::kInk);
  Text* b = ui::CreateText(world, next, card, RectDef::At({0, 1}, {400, y}, {115, 56}), "", 40, style::kOrange,
                           TextAlign::MiddleLeft);
  // Current value first, next value second; the callers unpack the pair in this order.
  return {a, b};
}

GameObject* BuildPopUp(Engine& engine, Transform* parent, const Lines& lines) {
  World& world = engine.world();
  Image* panel = ui::CreateImage(world, "LevelUpPopUp", parent, RectDef::At({0.5f, 0.5f}, {0, -75}, kPanelSize),
                                 Color::White(), Sprite{kWidePanel});
  Transform* p = &panel->transform();
  auto* popUp = panel->gameObject().AddComponent<mbLevelUpPopUp>();
  const ParamFriendTable& table = engine.Service<ParamFriendTable>();
  for (eFriendID id : kAllFriendIDs) {
    const size_t k = FriendIndex(id);
    // Slot k must mean the same kind in all three arrays, so they are filled together from one
    // index.
    popUp->m_charaImages[k] = LevelUpCharaPath(id);
    popUp->m_paramFriends[k] = table.Get(id);
    popUp->m_randomTextArray[k] = lines[k];
  }

  // The character's side: paging arrows round the picture, its line below.
  Ref<mbLevelUpPopUp> self = popUp;
  auto arrow = [&](const char* name, float x, const char* sprite, int rightLeft) {
    Button* b = ui::CreateButton(world, name, p, Centered({x, 80}, {96, 96}));
    b->GetComponent<Image>()->sprite = Sprite{sprite};
    // The listener holds a Ref and tests it on each click, so it does nothing once the pop-up is
    // gone.
    b->onClick.AddListener([self, rightLeft] {
      if (self) self->ChangePage(rightLeft);
    });
  };
  // The last number goes to ChangePage as it is, 1 from the left arrow and 0 from the right, so
  // swapping them would turn the paging round.
  arrow("PrevButton", 56, kArrowLeft, 1);
  arrow("NextButton", 544, kArrowRight, 0);
  Image* bubble = ui::CreateImage(world, "Serif", p, Centered({300, -265}, {540, 150}), Color::White(),
                                  Sprite{kSpeech});
  // The bubble is only decoration and must not take touches meant for what lies under it.
  bubble->raycastTarget = false;
  popUp->m_textRandomSerif = ui::CreateText(world, "SerifText", &bubble->transform(), RectDef::Stretch(28), "", 32,
                                            style::kInk, TextAlign::MiddleCenter);

  // The kind's texts.
  Text* name = Label(world, "CharaName", p, {620, 390}, {560, 100}, "", 76, style::kOrange);
  // At 12 characters a second a six-character name takes half a second; the description below runs
  // at 40, so 80 characters take two seconds.
  name->gameObject().AddComponent<TextReveal>()->charactersPerSecond = 12;
  popUp->m_charaNameText = name;
  Text* description = Label(world, "CharaDescription", p, {620, 280}, {560, 220}, "", 34, style::kInk);
  description->gameObject().AddComponent<TextReveal>()->charactersPerSecond = 40;
  popUp->m_charaDescription = description;
  Label(world, "SpecialSkillCaption", p, {620, 40}, {560, 50}, "とくぎ", 30, style::kBrown);
  popUp->m_charaSpecialSkillName = Label(world, "SpecialSkillName", p, {620, -4}, {560, 64}, "", 46, style::kOrange);
  popUp->m_charaSpecialSkillDescription =
      Label(world, "SpecialSkillDescription", p, {620, -76}, {560, 160}, "", 32, style::kInk);

  // The figures and the button that buys a level.
  Image* card = ui::CreateImage(world, "Figures", p, RectDef{kLeft, kLeft, {0, 0.5f}, {1200, 0}, {520, 780}},
                                Color::White(), Sprite{kTallPanel});
  card->raycastTarget = false;
  // The card's rows hang from this transform and are placed from its top left corner, so they move
  // with the card.
  Transform* c = &card->transform();
  auto [nowLv, nextLv] = TwoRow(world, c, "NowLv", "NextLv", -80, "レベル");
  popUp->m_nowLvText = nowLv;
  popUp->m_nextLvText = nextLv;
  auto [nowPower, nextPower] = TwoRow(world, c, "NowPower", "NextPower", -160, "こうげき力");
  popUp->m_nowPowerText = nowPower;
  popUp->m_nextPowerText = nextPower;
  popUp->m_nowAtkRateText = Row(world, c, "AtkRate", -240, "こうげき間隔");
  // Starts 5 past the end of the value column at 460, so the unit follows the right-aligned number
  // closely.
  ui::CreateText(world, "AtkRateUnit", c, RectDef::At({0, 1}, {465, -240}, {50, 56}), "秒", 30, style::kInk,
                 TextAlign::MiddleLeft);
  popUp->m_needMametext = Row(world, c, "NeedMame", -360, "ひつような豆");
  popUp->m_haveMame = Row(world, c, "HaveMame", -440, "もっている豆");
  for (float y : {-360.0f, -440.0f}) {
    // The icon is 44 high in a row of 56, so it starts (56 - 44) / 2 = 6 lower to sit in the row's
    // middle.
    ui::CreateImage(world, "BeanIcon", c, RectDef::At({0, 1}, {468, y - 6}, {44, 44}), Color::White(), Sprite{kBean})
        ->raycastTarget = false;
  }
  Button* lvUp = economy_menu::ActionButton(engine, "LvUpButton", c, RectDef::At({0.5f, 0}, {0, 120}, {400, 150}),
                                            "レベルアップ！", 48);
  lvUp->onClick.AddListener([self] {
    if (self) self->DoLvUp();
  });
  popUp->m_lvUpButton = &lvUp->gameObject();
  return &panel->gameObject();
}

// The picture of a kind: a plain rectangle whose skeleton stands on its
// bottom edge, or an image filling it.
GameObject* BuildChara(Engine& engine, Transform* parent, eFriendID id,
                       const std::shared_ptr<const SkeletonData>& skeleton) {
  World& world = engine.world();
  const std::string name = "Chara_" + std::string(FriendIDName(id));
  // Both forms of the picture get this same square and anchor, so the caller can place either
  // without knowing which it got.
  const RectDef def = RectDef{kLeft, kLeft, {0.5f, 0.5f}, {0, 0}, {kPictureSide, kPictureSide}};
  // No skeleton, whether its file is absent or failed to load, falls back to the friend's battle
  // sprite.
  if (!skeleton) {
    Image* image = ui::CreateImage(world, name, parent, def, Color::White(), Sprite{FriendLookOf(id).sprite});
    image->raycastTarget = false;
    return &image->gameObject();
  }
  RectTransform* root = ui::CreateRect(world, name, parent, def);
  // A rect of no size, 10 above the square's bottom edge, serves as the point the skeleton stands
  // on.
  RectTransform* feet = ui::CreateRect(world, "Skeleton", root, RectDef::At({0.5f, 0}, {0, 10}, {0, 0}));
  auto* graphic = feet->gameObject().AddComponent<SkeletonGraphic>();
  // Only a skeleton that has an "idle" animation is told to start with it; FindAnimation gives a
  // negative index for a missing one.
  if (skeleton->FindAnimation("idle") >= 0) graphic->startingAnimation = "idle";
  graphic->SetData(skeleton);
  return &root->gameObject();
}

void BuildRoom(Engine& engine) {
  economy_menu::Screen screen = economy_menu::Make(engine, "LevelUpRoom", "なかまのレベルアップ", style::kSky);
  PlaySceneMusic(engine, music::kLevelUpRoom);
  auto* room = engine.world().Create("LevelUpRoom")->AddComponent<mbLevelUpRoom>();
  // The room is given a template path, not an object, so the path must be registered before the
  // pop-up is asked for.
  room->m_levelUpPopUp = kLevelUpPopUpPath;
  room->m_popUpParent = screen.root;
  // The first kind that loaded.
  const ParamFriendTable& table = engine.Service<ParamFriendTable>();
  // Once m_pm is set the test skips the rest, so the earliest kind in kAllFriendIDs wins.
  for (eFriendID id : kAllFriendIDs)
    if (!room->m_pm) room->m_pm = table.Get(id);
}

}  // namespace

// Used both to register the pictures and to fill the pop-up's m_charaImages, which keeps the two
// spellings the same.
std::string LevelUpCharaPath(eFriendID id) { return "LevelUp/Chara_" + std::string(FriendIDName(id)); }

// A kind's skeleton, read when its picture is first built: most runs never open the room.
class LazySkeleton {
 public:
  LazySkeleton(fs::path file, fs::path contentDir) : file_(std::move(file)), contentDir_(std::move(contentDir)) {}

  std::shared_ptr<const SkeletonData> Get(Log& log) {
    if (read_) return data_;
    // Set before the attempt, so a missing or broken file is tried once, and its error logged
    // once, however often the picture is built.
    read_ = true;
    std::error_code ec;
    // With the error code given, exists does not throw on a file system error; it returns false
    // and the kind is drawn as a picture.
    if (!fs::exists(file_, ec)) return nullptr;  // a kind drawn as a picture
    try {
      data_ = LoadSkeletonData(file_, ContentFolder(contentDir_));
    } catch (const DataError& error) {
      // data_ stays null here, so the kind falls back to its picture. The error goes to the log
      // but not to ContentProblems, so it does not close the room.
      log.Error(error.what());
    }
    return data_;
  }

 private:
  fs::path file_, contentDir_;
  // True once a read was tried, whatever came of it; data_ may still be null.
  bool read_ = false;
  std::shared_ptr<const SkeletonData> data_;
};

void RegisterLevelUpRoom(Engine& engine, const fs::path& contentDir) {
  Lines lines;
  for (eFriendID id : kAllFriendIDs) {
    const size_t k = FriendIndex(id);
    const std::string kind(FriendIDName(id));
    try {
      lines[k] = std::make_shared<const RandomTextArray>(
          LoadRandomTextArray(contentDir / kLevelUpLinesFolder / (kind + ".json"), contentDir));
    } catch (const DataError& error) {
      // lines[k] stays null for this kind. The entry in ContentProblems is what later keeps the
      // scene from building a room with it.
      engine.log().Error(error.what());
      engine.Service<ContentProblems>().Add(ContentArea::LevelUpLines, error.what());
    }
    // Held by shared pointer so that copies of the registered function use one cache and the file
    // is not read again for each.
    auto skeleton = std::make_shared<LazySkeleton>(contentDir / "data" / "skeletons" / (kind + ".json"), contentDir);
    engine.resources().Register(LevelUpCharaPath(id), [id, skeleton](Engine& e, Transform* parent) {
      return BuildChara(e, parent, id, skeleton->Get(e.log()));
    });
  }
  // Comes after the loop because the function captures a copy of `lines`, which must be filled by
  // then.
  engine.resources().Register(kLevelUpPopUpPath,
                              [lines](Engine& e, Transform* parent) { return BuildPopUp(e, parent, lines); });
  // The problems are looked up when the scene opens, not here, so friend errors reported after
  // this registration still count.
  engine.scenes().Register(kLevelUpRoomScene, [](Engine& e) {
    // A room of friend kinds or lines that could not be loaded would sell levels of nothing.
    const std::string problem =
        e.Service<ContentProblems>().Summary({ContentArea::Friends, ContentArea::LevelUpLines});
    if (!problem.empty()) {
      BuildContentErrorScreen(e, "Canvas_LevelUpError", "なかまのデータを読み込めませんでした", problem);
      return;
    }
    BuildRoom(e);
  });
}

}  // namespace mamori
