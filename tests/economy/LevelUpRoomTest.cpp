// The level-up room as a player meets it: the scene "LevelUpRoom" of the
// game's content, its pop-up, pictures, labels, paging and the level-up button.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "content/LevelUpRoomScene.h"
#include "content/Content.h"
#include "economy/LevelUpRules.h"
#include "economy/mbLevelUpPopUp.h"
#include "economy/mbLevelUpRoom.h"
#include "friends/DecimalText.h"
#include "friends/FriendLevel.h"
#include "friends/ParamFriendTable.h"
#include "friends/mbFriendInfo.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/ContentPath.h"
#include "platform/core/DataReader.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextReveal.h"
#include "presentation/RandomTextArray.h"
#include "progress/StoreBinding.h"
#include "progress/save.h"
#include "tests/economy/EconomyWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

namespace fs = std::filesystem;
// The same folder that EconomyWorld registers, so expected values read from here match what the
// room shows.
const fs::path kContent = fs::path(MAMORI_SOURCE_DIR) / "content";

// Each test starts on an empty save. Values stored before OpenRoom appear on the first page; a
// value stored later is not noticed by the pop-up until a page is shown again or one of its
// refresh methods is called.
struct LevelUpRoomTest : EconomyWorld {
  // Set by OpenRoom, and good only until the pop-up is closed or the scene is left.
  mbLevelUpPopUp* popUp = nullptr;

  // The room opened, and the pop-up's own first frame run.
  void OpenRoom() {
    // Open already runs one frame. The second one is for the pop-up, so that its labels are filled
    // before a test reads them.
    ASSERT_NO_FATAL_FAILURE(Open(kLevelUpRoomScene));
    Frame();
    popUp = FindComponent<mbLevelUpPopUp>();
    ASSERT_NE(popUp, nullptr);
  }
  // Expected texts and figures are taken from the loaded friend data, so a change to the data
  // files needs no change in the tests.
  const ParamFriend& Kind(eFriendID id) {
    const auto& p = engine->Service<ParamFriendTable>().Get(id);
    EXPECT_NE(p, nullptr);
    return *p;
  }
  // A missing label comes back as a text that names it, so the comparison fails with a readable
  // message instead of a null pointer.
  std::string Label(const char* name) {
    GameObject* go = Find(name);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no label " + std::string(name) + ">";
  }
  Button* LvUpButton() { return popUp->m_lvUpButton->GetComponent<Button>(); }
  Color LvUpColor() { return popUp->m_lvUpButton->GetComponent<Image>()->color; }
  // A press of an interactable button by name.
  void Press(const char* name) {
    GameObject* go = Find(name);
    ASSERT_NE(go, nullptr) << name;
    Button* b = go->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << name;
    // The handler is invoked directly, without a pointer event, so this check takes the place of
    // the one a real press would meet. A failed ASSERT leaves only this helper: the test is marked
    // as failed but goes on.
    ASSERT_TRUE(b->interactable()) << name << " is greyed";
    b->onClick.Invoke();
  }
  // Beans set exactly, as a debug panel would.
  static void SetBeans(int n) {
    // The save only offers a change by an amount, so the count is first brought to zero and then
    // raised: 4999 becomes 0, then 5000.
    save::IncrementMame(-save::Load_MameNum());
    save::IncrementMame(n);
  }
};

TEST_F(LevelUpRoomTest, OpensOnTheFirstKindWithItsTextsAndFigures) {
  ASSERT_NO_FATAL_FAILURE(OpenRoom());
  const ParamFriend& cat = Kind(eFriendID::Friend001);
  EXPECT_EQ(popUp->FriendParam()->m_id, eFriendID::Friend001);
  EXPECT_EQ(Label("CharaName"), cat.m_name);
  EXPECT_EQ(Label("CharaDescription"), cat.m_description);
  EXPECT_EQ(Label("SpecialSkillName"), cat.m_specialSkillName);
  EXPECT_EQ(Label("SpecialSkillDescription"), cat.m_specialSkillDescription);
  EXPECT_EQ(Label("NowLv"), "1");
  EXPECT_EQ(Label("NextLv"), "2");
  EXPECT_EQ(Label("NowPower"), ShortestDecimal(cat.m_atkPower)) << "level 1 fights with the base power";
  EXPECT_EQ(Label("NextPower"), ShortestDecimal(LevelAtkPower(cat.m_atkPower, 2)));
  EXPECT_EQ(Label("AtkRate"), ShortestDecimal(cat.m_atkRate));
  // The price is asked for with the level held now: 1 gives the cost of reaching level 2.
  EXPECT_EQ(Label("NeedMame"), std::to_string(LevelUpPrice(cat.m_atkPower, 1)));
  EXPECT_EQ(Label("HaveMame"), "0");

  // The line is one of the cat's own.
  const RandomTextArray lines = LoadRandomTextArray(kContent / kLevelUpLinesFolder / "Friend001.json", kContent);
  const std::string serif = Label("SerifText");
  EXPECT_TRUE(std::any_of(lines.m_texts.begin(), lines.m_texts.end(),
                          [&](const RandomText& l) { return l.m_message == serif; }))
      << serif;

  // Name and description are being revealed, and are whole a while later.
  TextReveal* reveal = Find("CharaDescription")->GetComponent<TextReveal>();
  ASSERT_NE(reveal, nullptr);
  // The label holds its whole text from the start and only the number of visible characters grows.
  // That is why the comparisons above pass while the reveal is still running.
  EXPECT_LT(reveal->visibleCharacters(), reveal->characterCount());
  // At most 600 frames, ten seconds of game time, so a reveal that never ends fails the test
  // instead of hanging it.
  for (int i = 0; i < 600 && !reveal->isComplete(); ++i) Frame();
  EXPECT_TRUE(reveal->isComplete());
  EXPECT_TRUE(Find("CharaName")->GetComponent<TextReveal>()->isComplete());
}

// The picture and its dark copy behind it, for every kind, whether a skeleton or a picture.
TEST_F(LevelUpRoomTest, EachPageShowsThePictureOverItsShadow) {
  ASSERT_NO_FATAL_FAILURE(OpenRoom());
  for (eFriendID id : kAllFriendIDs) {
    SCOPED_TRACE(std::string(FriendIDName(id)));
    // Holds only while the pages follow the order of kAllFriendIDs; the press at the end of each
    // round turns to the next kind.
    ASSERT_EQ(popUp->FriendParam()->m_id, id);
    Frame();  // the pictures replaced are gone at the frame's end
    const std::string base = "Chara_" + std::string(FriendIDName(id));
    GameObject* picture = popUp->m_friendGO.Get();
    GameObject* shadow = popUp->m_shadowFriendGO.Get();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(picture->name(), base + "(Clone)");
    EXPECT_EQ(shadow->name(), base + "_Shadow");
    EXPECT_EQ(picture->transform().parent(), &popUp->transform());
    EXPECT_EQ(shadow->transform().parent(), &popUp->transform());
    // Siblings are drawn in index order, so the lower index puts the shadow underneath.
    EXPECT_LT(shadow->transform().GetSiblingIndex(), picture->transform().GetSiblingIndex()) << "drawn under it";
    EXPECT_EQ(picture->transform().localScale(), glm::vec3(0.8f));
    EXPECT_EQ(shadow->transform().localScale(), glm::vec3(0.8f));
    auto* rect = dynamic_cast<RectTransform*>(&picture->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(300, 80));
    // A drop shadow: on screen a little below the picture and hardly aside,
    // not pushed up and to the left where it reads as a second picture.
    auto* shadowRect = dynamic_cast<RectTransform*>(&shadow->transform());
    ASSERT_NE(shadowRect, nullptr);
    // The limits scale with the picture. For one 300 wide and 400 high, the shadow must start more
    // than 4 and less than 20 below it, and from 0 to less than 15 to its right.
    const Rect p = rect->screenBounds(), s = shadowRect->screenBounds();
    EXPECT_FLOAT_EQ(s.w, p.w);
    EXPECT_GT(s.y, p.y + 4) << "below (screen y grows downwards)";
    EXPECT_LT(s.y, p.y + 0.05f * p.h) << "only a little";
    EXPECT_GE(s.x, p.x) << "not to the left";
    EXPECT_LT(s.x, p.x + 0.05f * p.w);

    // A kind is drawn either by an Image on the object itself or by a skeleton somewhere below it;
    // the colour checks need whichever is there.
    auto graphic = [](GameObject* go) -> Graphic* {
      if (Image* image = go->GetComponent<Image>()) return image;
      return go->GetComponentInChildren<SkeletonGraphic>(true);
    };
    ASSERT_NE(graphic(shadow), nullptr);
    // The shadow is the same art tinted black at half opacity, while the picture keeps its own
    // colours.
    EXPECT_EQ(graphic(shadow)->color, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(graphic(picture)->color, Color::White());
    // A kind with a skeleton file must use it; a flat picture in its place would pass the checks
    // above.
    if (fs::exists(kContent / "data" / "skeletons" / (std::string(FriendIDName(id)) + ".json"))) {
      EXPECT_NE(picture->GetComponentInChildren<SkeletonGraphic>(true), nullptr) << "the kind has a skeleton";
    }

    // Only one picture and one shadow at a time.
    int copies = 0;
    // Objects already marked for destruction can still be in the list, so they are left out of the
    // count.
    for (GameObject* go : engine->world().AllObjects())
      if (!go->destroyPending() && go->name().starts_with("Chara_")) ++copies;
    EXPECT_EQ(copies, 2);
    Press("NextButton");
  }
}

TEST_F(LevelUpRoomTest, PagingWrapsAroundBothWays) {
  ASSERT_NO_FATAL_FAILURE(OpenRoom());
  // One step back from the first kind lands on the last.
  Press("PrevButton");
  EXPECT_EQ(popUp->FriendParam()->m_id, eFriendID::Friend006);
  EXPECT_EQ(Label("CharaName"), Kind(eFriendID::Friend006).m_name);
  Press("NextButton");
  EXPECT_EQ(popUp->FriendParam()->m_id, eFriendID::Friend001);
  // Five steps from Friend001 reach Friend006 without wrapping; the sixth comes round to Friend001
  // again.
  for (int i = 0; i < 5; ++i) Press("NextButton");
  EXPECT_EQ(popUp->FriendParam()->m_id, eFriendID::Friend006);
  Press("NextButton");
  EXPECT_EQ(popUp->FriendParam()->m_id, eFriendID::Friend001);
  Press("NextButton");
  EXPECT_EQ(popUp->FriendParam()->m_id, eFriendID::Friend002);
  EXPECT_EQ(Label("CharaName"), Kind(eFriendID::Friend002).m_name);
  EXPECT_EQ(Label("NowPower"), ShortestDecimal(Kind(eFriendID::Friend002).m_atkPower));
}

TEST_F(LevelUpRoomTest, TheButtonIsGreyUntilTheBeansCoverThePriceExactly) {
  const int price = LevelUpPrice(Kind(eFriendID::Friend001).m_atkPower, 1);
  // One bean short, the closest the count can come without covering the price. It is set before
  // the room opens, so the first page already shows the grey button.
  SetBeans(price - 1);
  ASSERT_NO_FATAL_FAILURE(OpenRoom());
  EXPECT_FALSE(LvUpButton()->interactable());
  EXPECT_EQ(LvUpColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
  popUp->DoLvUp();  // even when called, nothing is bought
  EXPECT_EQ(save::Load_FriendLv("Friend001"), 1);
  EXPECT_EQ(save::Load_MameNum(), price - 1);

  SetBeans(price);
  // Changing the save does not tell the pop-up. Leaving the page and coming back makes it compare
  // beans and price anew.
  Press("NextButton");
  Press("PrevButton");  // back on the cat, the figures read again
  EXPECT_TRUE(LvUpButton()->interactable());
  EXPECT_EQ(LvUpColor(), Color::White());
  Press("LvUpButton");
  EXPECT_EQ(save::Load_FriendLv("Friend001"), 2);
  EXPECT_EQ(save::Load_MameNum(), 0);
  EXPECT_EQ(Label("HaveMame"), "0");
  EXPECT_EQ(Label("NowLv"), "2");
  EXPECT_EQ(Label("NextLv"), "3");
  // The price has moved on to the step from level 2 to 3, and with no beans left the button is
  // grey again.
  EXPECT_EQ(Label("NeedMame"), std::to_string(LevelUpPrice(Kind(eFriendID::Friend001).m_atkPower, 2)));
  EXPECT_FALSE(LvUpButton()->interactable()) << "no beans left";
}

TEST_F(LevelUpRoomTest, BuyingTheLastLevelShowsMaxAndComplete) {
  save::Save_FriendLv("Friend003", 98);
  const float base = Kind(eFriendID::Friend003).m_atkPower;
  // The 7 beans over the price must still be there after the purchase, which shows that exactly
  // the price was taken.
  SetBeans(LevelUpPrice(base, 98) + 7);
  ASSERT_NO_FATAL_FAILURE(OpenRoom());
  Press("NextButton");
  Press("NextButton");
  ASSERT_EQ(popUp->FriendParam()->m_id, eFriendID::Friend003);
  EXPECT_EQ(Label("NowLv"), "98");
  // The next level would be 99, the highest, and is written as "MAX" instead of the number.
  EXPECT_EQ(Label("NextLv"), "MAX");
  Press("LvUpButton");
  EXPECT_EQ(save::Load_FriendLv("Friend003"), 99);
  EXPECT_EQ(save::Load_MameNum(), 7);
  EXPECT_EQ(Label("NowLv"), "MAX");
  EXPECT_EQ(Label("NextLv"), "MAX");
  EXPECT_EQ(Label("NowPower"), ShortestDecimal(LevelAtkPower(base, 99)));
  EXPECT_EQ(Label("NextPower"), "MAX");
  EXPECT_EQ(Label("NeedMame"), "Complete");
  EXPECT_FALSE(LvUpButton()->interactable());
  SetBeans(1'000'000);
  // The beans were changed behind the pop-up's back, so the button is judged again by hand. At
  // level 99 the level decides, not the beans.
  popUp->CheckEnhanceButton();
  EXPECT_FALSE(LvUpButton()->interactable()) << "nothing past the maximum, whatever the beans";
  // DoLvUp keeps the limit itself and does not rely on the button being grey: neither the level
  // nor the beans may change.
  popUp->DoLvUp();
  EXPECT_EQ(save::Load_FriendLv("Friend003"), 99);
  EXPECT_EQ(save::Load_MameNum(), 1'000'000);
}

// The one rule: what the room shows at a level is what a friend of that level fights with.
TEST_F(LevelUpRoomTest, TheShownPowerIsTheBattlesAtEveryLevel) {
  ASSERT_NO_FATAL_FAILURE(OpenRoom());
  for (eFriendID id : {eFriendID::Friend001, eFriendID::Friend004}) {
    while (popUp->FriendParam()->m_id != id) Press("NextButton");
    const std::string key(FriendIDName(id));
    for (int level = 1; level <= 99; ++level) {
      save::Save_FriendLv(key, level);
      // The level was written straight into the save, so the page has to be told to read it again.
      popUp->ShowRefreshCharaInfo();
      GameObject* go = engine->world().Create("Fighter");
      auto* info = go->AddComponent<mbFriendInfo>();
      // Set before the frame, so that the component knows its kind when it first runs and takes up
      // the level saved for it.
      info->m_paramFriend = engine->Service<ParamFriendTable>().Get(id);
      Frame();
      // Compared as text, because a label is all the player sees. ASSERT stops at the first level
      // that differs instead of reporting up to 99 of them.
      ASSERT_EQ(Label("NowPower"), ShortestDecimal(info->AtkPower())) << key << " at level " << level;
      // Each level makes a fighter of its own; without this they would pile up in the world.
      engine->Destroy(go);
    }
  }
}

TEST_F(LevelUpRoomTest, BoughtLevelsReachTheFileWhenTheRoomIsLeftForTheStageSelect) {
  // Enough for the first purchase. With fewer beans than the price the button would be grey and
  // Press would fail.
  SetBeans(5000);
  ASSERT_NO_FATAL_FAILURE(OpenRoom());
  const int price = LevelUpPrice(Kind(eFriendID::Friend001).m_atkPower, 1);
  Press("LvUpButton");
  Press("01_SelectLevel");
  for (int i = 0; i < 30 && engine->scenes().ActiveSceneName() != "01_SelectLevel"; ++i) Frame();
  EXPECT_EQ(engine->scenes().ActiveSceneName(), "01_SelectLevel");
  // Read from the file on disk, not from the store in memory. The test never flushes, so the
  // values can only be there if the game wrote them on the way out.
  EXPECT_EQ(FileValue<int32_t>("Friend001"), 2);
  EXPECT_EQ(FileValue<int32_t>("MameNum"), 5000 - price);
}

TEST_F(LevelUpRoomTest, ClosedPopUpIsMadeAgainByTheRoom) {
  ASSERT_NO_FATAL_FAILURE(OpenRoom());
  auto* room = FindComponent<mbLevelUpRoom>();
  ASSERT_NE(room, nullptr);
  room->ShowPopUp(engine->Service<ParamFriendTable>().Get(eFriendID::Friend005));
  // An open pop-up is given the new kind and not replaced, so the fixture's pointer still holds
  // here.
  EXPECT_EQ(FindComponent<mbLevelUpPopUp>(), popUp) << "the pop-up is reused";
  EXPECT_EQ(Label("CharaName"), Kind(eFriendID::Friend005).m_name);
  // From here on the fixture's popUp must not be used; the room makes a new object and PopUp() is
  // the way to it.
  popUp->Close();
  Frame();
  EXPECT_EQ(room->PopUp(), nullptr);
  room->ShowPopUp(engine->Service<ParamFriendTable>().Get(eFriendID::Friend002));
  Frame();
  ASSERT_NE(room->PopUp(), nullptr);
  EXPECT_EQ(room->PopUp()->FriendParam()->m_id, eFriendID::Friend002);
  // Hiding only switches the object off. It stays in the world and comes back with the same call
  // and false.
  room->HidePopUp(true);
  EXPECT_FALSE(room->popUpGO->activeSelf());
  room->HidePopUp(false);
  EXPECT_TRUE(room->popUpGO->activeSelf());
}

// As drawn: every picture and label of the room is there, and the greyed
// button looks grey next to one that can be pressed. Set MAMORI_LEVELUP_PNG
// to a file name to keep the picture of the last page.
TEST_F(LevelUpRoomTest, TheGreyedButtonIsDrawnDarkerThanAnAvailableOne) {
  // A local of the test, so it is gone before TearDown takes down the engine it was built on.
  HeadlessBackend backend{*engine, HeadlessDef{.width = 1280, .height = 720, .assets = {.contentDir = kContent}}};
  ASSERT_EQ(backend.error(), "");
  // At the top level this kind's button is grey however many beans there are, while the first
  // page, at level 1, can be bought. One save thus gives both looks.
  save::Save_FriendLv("Friend006", 99);
  SetBeans(100'000);
  backend.BeginFrame();
  ASSERT_NO_FATAL_FAILURE(OpenRoom());
  auto buttonPixel = [&] {
    backend.BeginFrame();
    Frame();
    backend.Present(engine->Service<RenderSystem>().drawList());
    // The place is taken from the button's bounds as laid out. A button at 100, 500 of size 200 by
    // 100 is sampled at 200, 584.
    const Rect r = dynamic_cast<RectTransform&>(popUp->m_lvUpButton->transform()).screenBounds();
    return backend.Pixel(static_cast<int>(r.x + r.w * 0.5f), static_cast<int>(r.y + r.h * 0.84f));  // below the label
  };
  const HeadlessBackend::Rgba available = buttonPixel();
  // One step back from the first page wraps to Friend006, the kind at its top level.
  Press("PrevButton");
  ASSERT_EQ(popUp->FriendParam()->m_id, eFriendID::Friend006);
  const HeadlessBackend::Rgba greyed = buttonPixel();
  EXPECT_EQ(engine->log().Count(LogLevel::Error), 0) << "every picture is there";
  if (const char* out = std::getenv("MAMORI_LEVELUP_PNG")) {
    EXPECT_EQ(backend.SavePng(out).error(), "");
  }
  // The three channels are summed, and a gap of more than 60 keeps small drawing differences from
  // passing as grey. If the available button sums to 600, the greyed one must stay below 540.
  EXPECT_LT(greyed.r + greyed.g + greyed.b + 60, available.r + available.g + available.b)
      << int(greyed.r) << "," << int(greyed.g) << "," << int(greyed.b) << " against " << int(available.r) << ","
      << int(available.g) << "," << int(available.b);
}

TEST(LevelUpLinesTest, EveryKindHasLinesThatLoad) {
  for (eFriendID id : kAllFriendIDs) {
    const fs::path file = kContent / kLevelUpLinesFolder / (std::string(FriendIDName(id)) + ".json");
    SCOPED_TRACE(file.string());
    // Declared outside the macro so that the check after the load can still see it.
    RandomTextArray lines;
    ASSERT_NO_THROW(lines = LoadRandomTextArray(file, kContent));
    EXPECT_FALSE(lines.m_texts.empty());
  }
}

// A room of friend kinds that could not be loaded would sell levels of
// nothing: it shows the error and the way back instead.
TEST(LevelUpRoomContentTest, ABrokenFriendFileShowsItsErrorAndTheWayBack) {
  AudioSystem::SilentScope silent;
  TempFolder folder;
  const fs::path content = folder.path() / "content";
  // Works on a copy in the test's own folder, so the broken file never touches the source tree.
  fs::copy(fs::path(MAMORI_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  const fs::path broken = content / "data" / "friends" / "Friend003.json";
  // Valid JSON with only the id, so the failure is a missing field and not a syntax error. The
  // stream is a temporary and closes at the end of the statement, which puts the text on disk
  // before the content is registered.
  std::ofstream(broken) << "{\"m_id\": \"Friend003\"}";
  Engine engine(EngineConfig{.seed = 1, .logEcho = false});
  StoreBinding binding(folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
  RegisterContent(engine, content);
  ASSERT_TRUE(engine.scenes().LoadNow(kLevelUpRoomScene));
  EXPECT_EQ(engine.world().FindObjectOfType<mbLevelUpRoom>(), nullptr);
  GameObject* message = engine.world().Find("Message");
  ASSERT_NE(message, nullptr);
  // The message must give both the path of the file and the field, enough to find the fault from
  // the screen alone.
  EXPECT_NE(message->GetComponent<Text>()->text.find(broken.string() + ": field m_name: missing"), std::string::npos)
      << message->GetComponent<Text>()->text;
  GameObject* back = engine.world().Find("01_SelectLevel");
  ASSERT_NE(back, nullptr);
  back->GetComponent<Button>()->onClick.Invoke();
  // Up to two seconds of game time for the change of scene; if it never comes, the check below
  // fails.
  for (int i = 0; i < 120 && engine.scenes().ActiveSceneName() != "01_SelectLevel"; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "01_SelectLevel");
  // The world is emptied while the store binding and the engine still exist, the same order as
  // EconomyWorld::Stop.
  engine.world().DestroyAll();
}

}  // namespace
}  // namespace mamori
