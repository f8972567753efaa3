#include "content/StageSelectScene.h"
#include "content/SceneMusic.h"

#include <algorithm>
#include <map>

#include "content/MenuParts.h"
#include "content/SecretStageHints.h"
#include "content/StageSelectList.h"
#include "content/UiStyle.h"
#include "economy/mbTweet.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/mbAllClear.h"
#include "progress/StoryProgress.h"
#include "progress/mbCheckStageClear.h"
#include "progress/mbSelectLevel.h"
#include "story/StorySceneNames.h"

namespace mamori {
namespace fs = std::filesystem;
namespace {

// Anchors as fractions of the parent, with y growing upwards: 1 is the top edge, which is why
// offsets from the top are negative.
constexpr glm::vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0},
    kBottomRight{1, 0};

// A stage button is a card 820 x 140 whose pivot sits 290 from its right end
// and 62 below its top: the rank, clear and new marks are placed from there,
// and the clear ribbon under the rank (down to 52.5 below the pivot, 245 to
// the right) stays clear of the card's rim and rounded corner.
constexpr glm::vec2 kCardSize{820, 140};
constexpr float kCardPivotX = 530.0f / 820.0f;
constexpr float kCardPivotY = 78.0f / 140.0f;
constexpr float kCardMiddle = -4;  // the card's face (its shadow aside) is centred this far from the pivot
constexpr float kSlotLeft = -460;  // centre of the round slot for number, lock or book
constexpr float kRowPitch = 158;
constexpr float kListPadding = 15;
constexpr glm::vec2 kListSize{900, 860};
constexpr float kFrameRim = 26;  // the frame picture's border, inside which the list is cut

constexpr const char* kCard = "art/ui/stage_card.svg";
constexpr const char* kStoryCard = "art/ui/stage_card_story.svg";
constexpr const char* kLock = "art/ui/lock.svg";
constexpr const char* kBook = "art/ui/book.svg";
constexpr const char* kRankFrame = "art/ui/rank_frame.svg";
constexpr const char* kBanner = "art/ui/banner.svg";
constexpr const char* kTown = "art/field/town.svg";
// Copied by index into m_rankSprite, so the order must match that array and there must be at least
// as many pictures as it has places.
constexpr const char* kRankArt[] = {"art/ui/rank_s.svg", "art/ui/rank_a.svg", "art/ui/rank_b.svg",
                                    "art/ui/rank_c.svg", "art/ui/rank_d.svg"};

// Pictures do not take part in hit tests, so one laid over a button leaves the clicks to the
// button under it.
Image* Picture(World& world, const char* name, Transform* parent, const RectDef& def, const char* art) {
  Image* image = ui::CreateImage(world, name, parent, def, Color::White(), Sprite{art});
  image->raycastTarget = false;
  return image;
}

// Under the button's pivot, in the button's units; centred on the card's face unless told.
RectDef OnCard(float x, glm::vec2 size, float y = kCardMiddle) {
  return {{kCardPivotX, kCardPivotY}, {kCardPivotX, kCardPivotY}, {0.5f, 0.5f}, {x, y}, size};
}

// The label is a child of the badge, so returning the badge's object hands over the whole mark.
GameObject* BuildMark(Engine& engine, Transform* parent, const char* name, const char* art, const char* label) {
  World& world = engine.world();
  Image* badge = Picture(world, name, parent, RectDef::At(kCenter, {0, 0}, {90, 35}), art);
  ui::CreateText(world, "Text", &badge->transform(), RectDef::Stretch(), label, 24, Color::White());
  return &badge->gameObject();
}

void StageButton(World& world, Transform* contents, const StageSelectEntry& entry, int slot, mbSceneMover* mover,
                 const SecretStageHint* hint) {
  const glm::vec2 at{kCardSize.x * (kCardPivotX - 0.5f),
                     -(kListPadding + kCardSize.y * (1 - kCardPivotY) + static_cast<float>(slot) * kRowPitch)};
  const RectDef def{{0.5f, 1}, {0.5f, 1}, {kCardPivotX, kCardPivotY}, at, kCardSize};
  Button* button = ui::CreateButton(world, entry.name, contents, def);
  button->GetComponent<Image>()->sprite = Sprite{entry.m_isFirstScenario ? kStoryCard : kCard};
  Transform* card = &button->transform();
  // Seen once, the opening too comes back here rather than going on to the first stage.
  if (entry.m_isFirstScenario && StoryProgress::IsSeen(entry.name))
    button->onClick.AddListener([] { StoryProgress::ReturnAfterNextStory(kStageSelectScene); });
  OpenSceneOnClick(*button, mover, true);

  auto* check = button->gameObject().AddComponent<mbCheckStageClear>();
  check->m_isFirstScenario = entry.m_isFirstScenario;
  check->m_titleString = entry.m_titleString;
  check->m_stageNumStr = entry.m_stageNumStr;
  check->m_titleText = ui::CreateText(world, "Title", card, OnCard(-200, {400, 90}), entry.m_titleString, 44,
                                      style::kInk, TextAlign::MiddleLeft);
  if (entry.m_isFirstScenario) {
    Picture(world, "Book", card, OnCard(kSlotLeft, {84, 84}), kBook);
    return;
  }
  const bool longNumber = entry.m_stageNumStr.size() > 2;
  check->m_stageNumText = ui::CreateText(world, "StageNum", card, OnCard(kSlotLeft, {90, 90}), entry.m_stageNumStr,
                                         longNumber ? 32 : 46, style::kBrown);
  check->m_lockImg = Picture(world, "Lock", card, OnCard(kSlotLeft, {76, 76}), kLock);
  // Frames the rank picture and the clear ribbon under it.
  check->m_rankBK = Picture(world, "RankBK", card, OnCard(195, {108, 110}, -2), kRankFrame);
  for (size_t r = 0; r < check->m_rankSprite.size(); ++r) check->m_rankSprite[r] = Sprite{kRankArt[r]};
  check->m_clearTextUI = kClearMarkTemplate;
  check->m_newTextUI = kNewMarkTemplate;
  if (!hint) return;
  // Under the question marks, across the room the rank takes once it is open.
  Text* hintText = ui::CreateText(world, "Hint", card, OnCard(-110, {580, 38}, -43), hint->text, 30, style::kOrange,
                                  TextAlign::MiddleLeft);
  hintText->shrinkToFit = true;
  check->m_hintText = hintText;
  check->m_hintString = hint->text;
  check->m_hintParentStage = hint->parentStage;
}

// A story scene already played, to be watched again where it stands in the
// campaign; it comes back here afterwards.
void StoryCard(World& world, Transform* contents, const std::string& story, const std::string& title, int slot,
               mbSceneMover* mover) {
  const glm::vec2 at{kCardSize.x * (kCardPivotX - 0.5f),
                     -(kListPadding + kCardSize.y * (1 - kCardPivotY) + static_cast<float>(slot) * kRowPitch)};
  const RectDef def{{0.5f, 1}, {0.5f, 1}, {kCardPivotX, kCardPivotY}, at, kCardSize};
  Button* button = ui::CreateButton(world, story, contents, def);
  button->GetComponent<Image>()->sprite = Sprite{kStoryCard};
  Transform* card = &button->transform();
  button->onClick.AddListener([] { StoryProgress::ReturnAfterNextStory(kStageSelectScene); });
  OpenSceneOnClick(*button, mover, true);
  Picture(world, "Book", card, OnCard(kSlotLeft, {84, 84}), kBook);
  Text* label = ui::CreateText(world, "Title", card, OnCard(-110, {580, 90}), title, 44, style::kInk,
                               TextAlign::MiddleLeft);
  label->shrinkToFit = true;
}

std::string StoryCardTitle(const std::string& story, const StageSelectEntry& after) {
  if (story == kStoryEndingScene) return "エンディング";
  return "お話: ステージ" + after.m_stageNumStr + "のあと";
}

// Friends standing on the grass at the foot of the screen, beside the list.
void Friends(World& world, Transform* root) {
  struct Stand {
    const char* art;
    glm::vec2 anchor, position;
    float size;
  };
  static constexpr Stand kStands[] = {
      {"art/friends/friend_cat.svg", kBottomLeft, {130, 110}, 180},
      {"art/friends/friend_dog.svg", kBottomLeft, {300, 90}, 170},
      {"art/friends/friend_frog.svg", kBottomLeft, {200, 270}, 140},
      {"art/friends/friend_owl.svg", kBottomRight, {-300, 280}, 150},
      {"art/friends/friend_rabbit.svg", kBottomRight, {-320, 100}, 170},
      {"art/friends/friend_bear.svg", kBottomRight, {-140, 120}, 210},
  };
  for (const Stand& s : kStands) Picture(world, "Friend", root, RectDef::At(s.anchor, s.position, {s.size, s.size}), s.art);
}

void BuildSelectLevel(Engine& engine, const fs::path& contentDir) {
  World& world = engine.world();
  Menu menu = MakeMenu(engine, "SelectLevel", style::kSky);
  PlaySceneMusic(engine, music::kStageSelect);
  Transform* root = menu.root;
  Picture(world, "Town", root, RectDef::Stretch(), kTown);
  Friends(world, root);

  Image* header = Picture(world, "Header", root, RectDef::At(kTop, {0, -25}, {640, 130}), style::kPanel);
  ui::CreateText(world, "Title", &header->transform(), RectDef::Stretch(), "ステージをえらぼう", 60, style::kBrown);
  SceneButton(world, root, "00_Title", "タイトルへ", RectDef::At(kTopLeft, {30, -35}, {320, 110}), menu.mover, false);

  Image* beans = Picture(world, "Beans", root, RectDef::At(kTopRight, {-30, -30}, {380, 130}), style::kPanel);
  Picture(world, "Icon", &beans->transform(), RectDef::At({0, 0.5f}, {24, 0}, {84, 84}), style::kBean);
  ui::CreateText(world, "Caption", &beans->transform(), RectDef::At({0, 1}, {125, -14}, {230, 36}), "もっている豆", 28,
                 style::kBrown, TextAlign::MiddleLeft);
  Text* beanCount = ui::CreateText(world, "MameNum", &beans->transform(), RectDef::At({0, 0}, {125, 12}, {230, 66}),
                                   "0", 56, style::kInk, TextAlign::MiddleLeft);
  beanCount->shrinkToFit = true;  // up to 2,147,483,647

  Image* banner = Picture(world, "AllClearBanner", root, RectDef::At(kTopLeft, {20, -190}, {480, 200}), kBanner);
  ui::CreateText(world, "Text", &banner->transform(), RectDef::At(kCenter, {0, -10}, {380, 110}),
                 "ぜんぶクリア！\nおめでとう！", 40, Color::White());
  world.Create("AllClear")->AddComponent<mbAllClear>()->m_clearImage = &banner->gameObject();

  StageSelectList list;
  const fs::path file = contentDir / kStageSelectFile;
  try {
    list = LoadStageSelectList(file);
    CheckListedScenes(list, file, [&engine](const std::string& name) { return engine.scenes().Has(name); });
  } catch (const DataError& error) {
    engine.log().Error(error.what());
    ui::CreateText(world, "Error", root, RectDef::At(kCenter, {0, 0}, {1400, 400}),
                   std::string("ステージの一覧を読み込めませんでした\n") + error.what(), 36, style::kInk);
    return;
  }

  // The cards scroll inside the frame's rim, not over it.
  Image* frame = Picture(world, "StageListFrame", root, RectDef::At({0.5f, 0}, {0, 30}, kListSize), style::kPanel);
  frame->color = Color{1, 1, 1, 0.8f};
  const glm::vec2 viewSize = kListSize - glm::vec2(2 * kFrameRim);
  ScrollRect* scroll =
      ui::CreateScrollView(world, "StageList", &frame->transform(), RectDef::Stretch(kFrameRim), viewSize);
  if (Image* view = scroll->GetComponent<Image>()) view->color = Color{1, 1, 1, 0};  // only there to take drags
  RectTransform* contents = scroll->content.Get();
  const std::map<std::string, SecretStageHint> hints = SecretStageHints(list, contentDir / "stages");
  int slot = 0;
  for (const StageSelectEntry& entry : list.entries) {
    const auto hint = hints.find(entry.name);
    StageButton(world, contents, entry, slot, menu.mover, hint == hints.end() ? nullptr : &hint->second);
    // The first scenario shows once its story scene exists; until then it
    // stays in the list, hidden, and takes no room.
    if (entry.m_isFirstScenario && !engine.scenes().Has(entry.name)) {
      contents->Find(entry.name)->gameObject().SetActive(false);
      continue;
    }
    ++slot;
    const std::string story = entry.m_isFirstScenario ? std::string() : StorySceneAfter(entry.name);
    if (story.empty() || !engine.scenes().Has(story) || !StoryProgress::IsSeen(story)) continue;
    StoryCard(world, contents, story, StoryCardTitle(story, entry), slot, menu.mover);
    ++slot;
  }
  contents->SetSizeDelta({viewSize.x, std::max(viewSize.y, 2 * kListPadding + slot * kRowPitch)});

  auto* select = world.Create("SelectLevel")->AddComponent<mbSelectLevel>();
  select->m_stageSelectsScrollRect = scroll;
  select->m_contents = contents;
  select->m_text_nowMame = beanCount;
  select->m_firstStageScene = list.firstStage;
  // Where the beans go, beside the list: the level-up room, the farm, and sharing the screen.
  for (Button* b : {SceneButton(world, root, "LevelUpRoom", "なかまを育てる",
                                RectDef::At(kTopRight, {-190, -250}, {330, 120}), menu.mover, false),
                    SceneButton(world, root, "MameFarm", "豆畑", RectDef::At(kTopRight, {-190, -390}, {330, 120}),
                                menu.mover, false)})
    if (Text* label = b->gameObject().GetComponentInChildren<Text>()) label->fontSize = 40;
  Button* share = ui::CreateButton(world, "Share", root, RectDef::At(kTopRight, {-190, -530}, {330, 120}), "シェア", 40);
  style::Dress(*share);
  Ref<mbTweet> tweet = share->gameObject().AddComponent<mbTweet>();
  share->onClick.AddListener([tweet] {
    if (mbTweet* t = tweet.Get()) t->TweetButton();
  });
  // The settings panel opens over everything else.
  SettingsButton(engine, root, RectDef::At(kTopRight, {-430, -40}, {110, 110}));
}

}  // namespace

void RegisterStageSelectScene(Engine& engine, const fs::path& contentDir) {
  // The folder is captured by value because the builder runs after this call has returned.
  engine.scenes().Register(kStageSelectScene, [contentDir](Engine& e) { BuildSelectLevel(e, contentDir); });
  engine.resources().Register(kClearMarkTemplate, [](Engine& e, Transform* parent) {
    return BuildMark(e, parent, "ClearMark", "art/ui/badge_clear.svg", "クリア");
  });
  engine.resources().Register(kNewMarkTemplate, [](Engine& e, Transform* parent) {
    return BuildMark(e, parent, "NewMark", "art/ui/badge_new.svg", "NEW");
  });
}

}  // namespace mamori
