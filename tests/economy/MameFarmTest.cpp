// The bean farm as a player meets it: the scene "MameFarm", its buttons, and
// the crop growing by the UTC clock across runs of the game.
#include <gtest/gtest.h>

#include <cerrno>

#include "content/MameFarmScene.h"
#include "economy/mbMameFarm.h"
#include "platform/core/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/save.h"
#include "tests/economy/EconomyWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

// The tint expected on the dialog button while planting is not possible.
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// The disk fills after this many more writes (each save is one write call).
int g_writesLeft = 0;
int g_writesTried = 0;
ssize_t WriteUntilFull(int fd, const void* data, size_t size) {
  ++g_writesTried;
  if (g_writesLeft == 0) {
    errno = ENOSPC;
    return -1;
  }
  --g_writesLeft;
  return ::write(fd, data, size);
}

struct MameFarmTest : EconomyWorld {
  // Set by OpenFarm and good only for the scene it opened, so tests call that again after a
  // Restart.
  mbMameFarm* farm = nullptr;

  void OpenFarm() {
    ASSERT_NO_FATAL_FAILURE(Open(kMameFarmScene));
    farm = FindComponent<mbMameFarm>();
    ASSERT_NE(farm, nullptr);
  }
  // The save can only be changed by an amount, so the stock is first brought to zero. Tests open
  // the farm afterwards, so that the screen starts from the new number.
  static void SetBeans(int n) {
    save::IncrementMame(-save::Load_MameNum());
    save::IncrementMame(n);
  }
  std::string Label(const char* name) {
    GameObject* go = Find(name);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    // A missing label gives a text with its name, so the comparison fails readably and no null
    // pointer is followed.
    return t ? t->text : "<no label " + std::string(name) + ">";
  }
  bool Shown(const char* name) {
    GameObject* go = Find(name);
    // Counts an object under a hidden parent as hidden, and one that is not found as well.
    return go && go->activeInHierarchy();
  }
  Button* DialogButton() { return Find("ShowMameDialog")->GetComponent<Button>(); }
  int BeansShown() {
    int n = 0;
    // Skips empty slots and looks at each picture's own switch, not at its parents.
    for (const auto& img : farm->m_mameImgs) n += img && img->activeSelf() ? 1 : 0;
    return n;
  }
  // Planting as a player does it: the dialog button, then the confirm control.
  void Plant() {
    // Checked first because Invoke below runs the handlers directly, without a real click on the
    // button.
    ASSERT_TRUE(DialogButton()->interactable());
    DialogButton()->onClick.Invoke();
    ASSERT_TRUE(Shown("PlantDialog"));
    Find("PlantButton")->GetComponent<Button>()->onClick.Invoke();
  }
  // Times are absolute from kT0 and do not add up over calls. The frame lets the farm read the new
  // clock.
  void At(double secondsAfterT0) {
    SetClock(kT0.AddSeconds(secondsAfterT0));
    Frame();
  }
};

TEST_F(MameFarmTest, PlantingNeedsFiveHundredBeansAndAnEmptyField) {
  // One bean short of the price of 500; the second half of the test holds exactly the price and
  // ends with 0.
  SetBeans(499);
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  EXPECT_EQ(Label("NowMame"), "499");
  EXPECT_FALSE(DialogButton()->interactable());
  EXPECT_EQ(DialogButton()->GetComponent<Image>()->color, kGrey);
  EXPECT_EQ(Label("FarmInfo"), "畑が空いてる！");
  EXPECT_TRUE(Shown("SaibaimachiBG"));
  EXPECT_FALSE(Shown("SaibaichuuBG"));
  EXPECT_EQ(BeansShown(), 0);
  // Goes past the disabled button, so the farm itself has to check the price.
  EXPECT_FALSE(farm->StartCounter()) << "the confirm control does not plant on credit";
  EXPECT_EQ(save::Load_MameNum(), 499);
  EXPECT_FALSE(save::MameFarmIsCultivation());

  SetBeans(500);
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  EXPECT_TRUE(DialogButton()->interactable());
  EXPECT_EQ(DialogButton()->GetComponent<Image>()->color, Color::White());
  ASSERT_NO_FATAL_FAILURE(Plant());
  EXPECT_FALSE(Shown("PlantDialog"));
  EXPECT_EQ(save::Load_MameNum(), 0);
  EXPECT_EQ(Label("NowMame"), "0");
  EXPECT_TRUE(save::MameFarmIsCultivation());
  EXPECT_FALSE(DialogButton()->interactable());
  EXPECT_EQ(Label("FarmInfo"), "栽培中！");
  EXPECT_TRUE(Shown("SaibaichuuBG"));
  EXPECT_FALSE(Shown("SaibaimachiBG"));
  Frame();  // the clock stands still: no time has passed
  EXPECT_EQ(Label("RemainingTime"), "15:00");
  EXPECT_EQ(BeansShown(), 1);
  // Planting flushes: the file holds the crop and the beans paid.
  EXPECT_EQ(FileValue<bool>("MameFarmIsCultivation"), true);
  EXPECT_EQ(FileValue<int32_t>("MameNum"), 0);
}

// The game dies part way through planting (the disk is full from the n-th save
// on, so the file keeps what the saves before it wrote). On a farm that grew a
// crop before, the next run finds the beans unspent and the field empty, or
// the beans paid for a crop planted then: never a crop for free (which, on the
// old planting time, would ripen at once), never beans paid for nothing.
TEST_F(MameFarmTest, PlantingCutOffAfterAnySaveKeepsEitherTheBeansOrTheCrop) {
  Restart(kT0.AddSeconds(-7200));
  SetBeans(500);
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  ASSERT_NO_FATAL_FAILURE(Plant());
  At(-7200 + 900);
  ASSERT_TRUE(Shown("Complete"));
  const int beans = save::Load_MameNum();
  ASSERT_GE(beans, 600);
  Stop();
  const std::filesystem::path file = folder.path() / "PlayerPrefs.txt";
  const std::optional<std::string> harvested = ReadBytes(file);
  ASSERT_TRUE(harvested);

  bool wholePlanting = false;
  for (int saves = 0; !wholePlanting; ++saves) {
    SCOPED_TRACE(testing::Message() << saves << " saves before the end");
    ASSERT_LT(saves, 10);
    WriteBytes(file, *harvested);
    Start(kT0);
    ASSERT_NO_FATAL_FAILURE(OpenFarm());
    g_writesLeft = saves;
    g_writesTried = 0;
    Files::SetWriteFunctionForTests(WriteUntilFull);
    Plant();
    Files::SetWriteFunctionForTests(nullptr);
    wholePlanting = g_writesTried <= saves;

    Restart(kT0.AddSeconds(1));
    ASSERT_NO_FATAL_FAILURE(OpenFarm());
    EXPECT_FALSE(Shown("Complete")) << "nothing ripe a second after planting";
    if (save::MameFarmIsCultivation()) {
      EXPECT_EQ(save::Load_MameNum(), beans - 500) << "the crop is paid for";
      EXPECT_EQ(Label("RemainingTime"), "14:59") << "planted now, not at the earlier crop's time";
    } else {
      EXPECT_FALSE(wholePlanting) << "every save went through, yet nothing grows";
      EXPECT_EQ(save::Load_MameNum(), beans) << "no beans go for nothing";
      EXPECT_EQ(Label("FarmInfo"), "畑が空いてる！");
    }
    Stop();
  }
}

TEST_F(MameFarmTest, TheConfirmControlPressedTwicePlantsOnce) {
  SetBeans(1200);
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  DialogButton()->onClick.Invoke();
  Button* confirm = Find("PlantButton")->GetComponent<Button>();
  confirm->onClick.Invoke();
  const DateTime planted = save::Get_MameFarmStartTime();
  // Moves the clock so that planting again would show as a later start time.
  SetClock(kT0.AddSeconds(10));
  confirm->onClick.Invoke();  // a second tap before the dialog was gone
  EXPECT_FALSE(farm->StartCounter());
  // 1200 - 500; planting twice would leave 200.
  EXPECT_EQ(save::Load_MameNum(), 700);
  EXPECT_EQ(save::Get_MameFarmStartTime(), planted) << "the crop keeps its planting time";
  EXPECT_EQ(planted, kT0);
}

TEST_F(MameFarmTest, TheBeansFillInAsTheCropGrowsAndItIsHarvestedAt900SecondsNotBefore) {
  SetBeans(500);
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  ASSERT_NO_FATAL_FAILURE(Plant());
  // The crop takes 900 s and a further bean appears every 150 s: at 149 s there is 1, at 150 s
  // there are 2, and from 750 s on 6. The time left drops fractions, so at 899.9 s it reads 00:00
  // although the crop is still growing.
  const struct {
    double at;
    int beans;
    const char* left;
  } steps[] = {{0, 1, "15:00"}, {149, 1, "12:31"}, {150, 2, "12:30"}, {300, 3, "10:00"}, {450, 4, "07:30"},
               {600, 5, "05:00"}, {750, 6, "02:30"}, {899, 6, "00:01"}, {899.9, 6, "00:00"}};
  for (const auto& s : steps) {
    At(s.at);
    EXPECT_EQ(BeansShown(), s.beans) << s.at << " s";
    EXPECT_EQ(Label("RemainingTime"), s.left) << s.at << " s";
    EXPECT_TRUE(save::MameFarmIsCultivation()) << s.at << " s";
    EXPECT_FALSE(Shown("Complete")) << s.at << " s";
  }
  At(900);
  EXPECT_FALSE(save::MameFarmIsCultivation());
  EXPECT_TRUE(Shown("Complete"));
  // The yield is random from 600 to 1100, so it is read from the screen and compared with the
  // save. Planting took the whole 500, hence the stock equals the yield.
  const int n = std::stoi(Label("CompleteGetMame"));
  EXPECT_GE(n, 600);
  EXPECT_LE(n, 1100);
  EXPECT_EQ(save::Load_MameNum(), n);
  EXPECT_EQ(Label("NowMame"), std::to_string(n));
  EXPECT_EQ(Label("FarmInfo"), "畑が空いてる！");
  EXPECT_EQ(BeansShown(), 0);
  EXPECT_TRUE(DialogButton()->interactable()) << "the harvest pays for the next crop";
  // Once only.
  At(2000);
  EXPECT_EQ(save::Load_MameNum(), n);
  Find("CompleteOK")->GetComponent<Button>()->onClick.Invoke();
  EXPECT_FALSE(Shown("Complete"));
}

// The game closed while the crop grew, and opened an hour later.
TEST_F(MameFarmTest, ACropRipeWhileTheGameWasClosedIsHarvestedOnTheFirstFrameInOneFlush) {
  SetBeans(650);
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  ASSERT_NO_FATAL_FAILURE(Plant());
  // The crop has to come back from the file, 2700 s overdue.
  Restart(kT0.AddSeconds(3600));
  ASSERT_EQ(save::Load_MameNum(), 150);
  // Made after the restart and just before the farm opens, so that it counts no earlier writes.
  FlushCounter flushes(folder.path());
  ASSERT_TRUE(flushes.ok());
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  EXPECT_TRUE(Shown("Complete"));
  const int n = std::stoi(Label("CompleteGetMame"));
  EXPECT_GE(n, 600);
  EXPECT_LE(n, 1100);
  EXPECT_EQ(save::Load_MameNum(), 150 + n);
  EXPECT_EQ(Label("FarmInfo"), "畑が空いてる！");
  // The overdue time would read as -45:00 if it were not held at zero.
  EXPECT_EQ(farm->m_text_remainingTime->text, "00:00") << "not a negative time";
  // One write carries both the beans and the end of growing: no crash can part them.
  EXPECT_EQ(flushes.Take(), 1);
  EXPECT_EQ(FileValue<bool>("MameFarmIsCultivation"), false);
  EXPECT_EQ(FileValue<int32_t>("MameNum"), 150 + n);
  // Reads the file once more: a harvest that had not been stored would be paid again.
  Restart(kT0.AddSeconds(7200));
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  EXPECT_FALSE(Shown("Complete")) << "harvested once";
  EXPECT_EQ(save::Load_MameNum(), 150 + n);
}

// Harvests reach both ends of 600 to 1100: the top of the draw is not cut off.
TEST_F(MameFarmTest, HarvestsSpreadOverTheWholeRange) {
  SetBeans(500);
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  int low = 1'000'000, high = 0;
  double t = 0;
  for (int i = 0; i < 150; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NO_FATAL_FAILURE(Plant());
    t += 900;
    At(t);
    const int n = std::stoi(Label("CompleteGetMame"));
    low = std::min(low, n);
    high = std::max(high, n);
    Find("CompleteOK")->GetComponent<Button>()->onClick.Invoke();
    t += 1;
    At(t);
  }
  EXPECT_GE(low, 600);
  EXPECT_LE(low, 615);
  EXPECT_LE(high, 1100);
  EXPECT_GE(high, 1085);
}

TEST_F(MameFarmTest, AClockSetBackMakesTheCropWaitForTheFullTimeByTheClock) {
  SetBeans(500);
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  ASSERT_NO_FATAL_FAILURE(Plant());
  // The start now lies 600 s ahead, so 900 + 600 = 1500 s remain, shown as 25:00. The first bean
  // stays although the elapsed time is negative.
  Restart(kT0.AddSeconds(-600));
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  EXPECT_EQ(Label("RemainingTime"), "25:00");
  EXPECT_EQ(BeansShown(), 1);
  EXPECT_TRUE(save::MameFarmIsCultivation());
  At(899);
  EXPECT_TRUE(save::MameFarmIsCultivation());
  // The crop ripens 900 s after its stored planting time, which is 1500 s after this restart.
  At(900);
  EXPECT_FALSE(save::MameFarmIsCultivation());
  EXPECT_TRUE(Shown("Complete"));
}

// A growing flag without a planting time (a hand-edited or damaged save)
// would read "now" on every frame and never ripen.
TEST_F(MameFarmTest, AGrowingFlagWithoutAPlantingTimeRipensAfterTheFullTime) {
  // Only the flag is set. The farm has to fix a start time when it opens and keep it, so that the
  // crop ripens 900 s later.
  save::MameFarmIsCultivation(true);
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  EXPECT_EQ(Label("RemainingTime"), "15:00");
  At(899);
  EXPECT_TRUE(save::MameFarmIsCultivation());
  At(900);
  EXPECT_FALSE(save::MameFarmIsCultivation());
  EXPECT_TRUE(Shown("Complete"));
}

TEST_F(MameFarmTest, TheTimeLeftSitsOnAPanelBetweenTheFieldAndThePlantButton) {
  SetBeans(500);
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  ASSERT_NO_FATAL_FAILURE(Plant());
  Frame();
  auto bounds = [&](const char* name) {
    GameObject* go = Find(name);
    if (!go) ADD_FAILURE() << "no " << name;
    return go ? dynamic_cast<RectTransform&>(go->transform()).screenBounds() : Rect{};
  };
  Image* box = Find("RemainingTimeBox")->GetComponent<Image>();
  EXPECT_FALSE(box->sprite.empty()) << "a panel of its own, not a plain rectangle";
  const Rect b = bounds("RemainingTimeBox"), field = bounds("Field"), plant = bounds("ShowMameDialog");
  EXPECT_GE(b.y, field.y + field.h) << "under the field";
  EXPECT_LE(b.y + b.h, plant.y) << "over the plant button";
  for (const char* inside : {"RemainingTime", "RemainingTimeCaption", "Clock"}) {
    const Rect r = bounds(inside);
    EXPECT_TRUE(r.x >= b.x && r.y >= b.y && r.x + r.w <= b.x + b.w && r.y + r.h <= b.y + b.h) << inside;
  }
}

TEST_F(MameFarmTest, TheBackButtonLeadsToTheStageSelect) {
  ASSERT_NO_FATAL_FAILURE(OpenFarm());
  Find("01_SelectLevel")->GetComponent<Button>()->onClick.Invoke();
  // The change of scene may take some frames. The loop stops on arrival and gives up after 30,
  // leaving the verdict to the check below.
  for (int i = 0; i < 30 && engine->scenes().ActiveSceneName() != "01_SelectLevel"; ++i) Frame();
  EXPECT_EQ(engine->scenes().ActiveSceneName(), "01_SelectLevel");
}

}  // namespace
}  // namespace mamori
