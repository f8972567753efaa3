/*
 * Runs mbTutorial against a small live scene and checks what a player would notice: whether the
 * overlay shows, whether game time runs, and which button hears a tap. The fixture builds the
 * scene and wires the component's fields by hand, then runs one frame so that the overlay starts
 * hidden. A test fills m_tutorials, calls ShowTutorial with an index, looks at the overlay or taps
 * the screen, and calls HideTutorial to get the former time scale back. Two further tests need no
 * scene: they feed JSON to ReadTutorial and check the fields, the defaults and the error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/DataReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/CutoutMask.h"
#include "platform/ui/CutoutRaycastFilter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/mbTutorial.h"
#include "tests/platform/ui/UiTestKit.h"

namespace mamori {
namespace {

using testing::UiFixture;

constexpr const char* kPicture = "Test/TutorialPicture";

// A screen with a button at the centre and one far right, and above them the
// overlay: a dim cover whose 100x100 hole starts at the centre, a message
// window, and the tutorial component that drives them.
struct TutorialTest : UiFixture {
  // Names of the scene buttons that heard a tap, in order; an empty list means that the overlay
  // kept the touch.
  std::vector<std::string> clicks;
  Canvas* overlay = ui::CreateCanvas(world, "Overlay", 30);
  mbTutorial* tutorial = nullptr;
  GameObject* shade = nullptr;  // the overlay's root
  CutoutMask* cover = nullptr;

  TutorialTest() {
    MakeButton("centre", {0, 0});
    MakeButton("right", {700, 0});
    // Stands in for a picture asset: a step that names kPicture gets a fresh 50x50 image under the
    // parent it passes in, so no file is needed.
    engine.resources().Register(kPicture, [](Engine& e, Transform* parent) {
      return &ui::CreateImage(e.world(), "Picture", parent, RectDef::At({0.5f, 0.5f}, {0, 0}, {50, 50}))
                  ->gameObject();
    });
    // The component sits on the overlay's own object and not on the root below it, so switching
    // the root off does not switch off the component that has to show it again.
    tutorial = overlay->gameObject().AddComponent<mbTutorial>();
    RectTransform* r = ui::CreateRect(world, "Root", &overlay->transform(), RectDef::Stretch());
    shade = &r->gameObject();
    cover = ui::CreateCutoutMask(world, "Cover", r, {0, 0, 0, 0.6f}, RectDef::At({0.5f, 0.5f}, {0, 0}, {100, 100}));
    Button* window = ui::CreateButton(world, "Window", r, RectDef::At({0.5f, 0.5f}, {0, 300}, {600, 150}));
    tutorial->m_tutorialRoot = shade;
    tutorial->m_unmask = cover->hole.Get();
    tutorial->m_unmaskRaycastFilter = cover->GetComponent<CutoutRaycastFilter>();
    tutorial->m_text_msg = ui::CreateText(world, "Msg", &window->transform(), RectDef::Stretch(), "");
    tutorial->m_btn_msgBG = window;
    // The fields above must be set before this frame, because the component hides m_tutorialRoot
    // in it. Without the frame a test would start with the cover already up.
    Frame();  // its first frame hides the overlay
  }
  // Adds a 300x300 button at an offset from the screen centre. The listener copies the name, since
  // the parameter is gone by the time a tap arrives.
  void MakeButton(const std::string& name, glm::vec2 at) {
    Button* b = ui::CreateButton(world, name, root(), RectDef::At({0.5f, 0.5f}, at, {300, 300}));
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
  }
  static Tutorial Step(std::string msg, std::string picture = {}) {
    Tutorial t;
    t.m_msg = std::move(msg);
    t.m_showImage = std::move(picture);
    return t;
  }
  float scale() const { return engine.time().timeScale(); }
  // Counts the live pictures made from the registered one, which carry the name "Picture(Clone)".
  // Objects already marked for destruction are left out, as they may still be listed until a frame
  // has passed.
  int Pictures() {
    int n = 0;
    for (GameObject* go : world.AllObjects()) n += go->name() == "Picture(Clone)" && !go->destroyPending();
    return n;
  }
};

TEST_F(TutorialTest, TheOverlayIsHiddenFromTheFirstFrame) {
  EXPECT_FALSE(shade->activeSelf());
  EXPECT_EQ(scale(), 1);
  Tap({960, 540});
  EXPECT_EQ(clicks, std::vector<std::string>{"centre"});
}

TEST_F(TutorialTest, GameTimeStandsStillWhileAStepShowsAndTheFormerSpeedComesBack) {
  tutorial->m_tutorials = {Step("a")};
  // Two speeds are needed: with 1 alone, code that put back a fixed 1 would pass as well.
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    engine.time().SetTimeScale(speed);
    tutorial->ShowTutorial(0);
    EXPECT_EQ(scale(), 0);
    EXPECT_TRUE(shade->activeSelf());
    const double before = engine.time().time();
    Frame();
    Frame();
    EXPECT_EQ(engine.time().time(), before) << "no game time passes";
    tutorial->HideTutorial();
    EXPECT_EQ(scale(), speed);
    EXPECT_FALSE(shade->activeSelf());
  }
}

TEST_F(TutorialTest, AStepLeftAtItsDefaultsPutsTheWindowBelowTheCentreAndLetsNoTouchThrough) {
  tutorial->m_tutorials = {Step("ここをタップ")};
  tutorial->ShowTutorial(0);
  EXPECT_EQ(tutorial->m_text_msg->text, "ここをタップ");
  EXPECT_EQ(tutorial->m_btn_msgBG->transform().localPosition(), glm::vec3(0, -200, 0));
  EXPECT_EQ(tutorial->m_unmask->localPosition(), glm::vec3(0, 0, 0));
  // The cover's hole is 100x100 at scale 1, so the default scale of 4 gives the 400 checked below.
  EXPECT_EQ(tutorial->m_unmask->localScale(), glm::vec3(4, 4, 4));
  EXPECT_FALSE(tutorial->m_unmaskRaycastFilter->enabled());
  // A 400x400 hole around the centre, and the button beneath it does not hear a tap.
  Rect hole;
  ASSERT_TRUE(cover->HoleBounds(hole));
  EXPECT_EQ(hole.w, 400);
  // The centre of the screen lies in the hole and on the "centre" button, so the disabled filter
  // is what keeps the tap from it.
  Tap({960, 540});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(Pictures(), 0);
}

TEST_F(TutorialTest, OnlyTouchesInsideTheHoleOfAStepThatAllowsItReachTheControlBeneath) {
  struct Case {
    const char* what;
    bool isRaycast;
    glm::vec2 at;
    const char* clicked;  // "" for none
  };
  // The step puts a 200x200 hole over the right button (centre 1660, 540).
  const Case cases[] = {
      {"inside the hole, touches let through", true, {1660, 540}, "right"},
      {"inside the hole near its edge", true, {1755, 445}, "right"},
      {"inside the hole, touches kept", false, {1660, 540}, ""},
      {"on the right button outside the hole", true, {1790, 540}, ""},
      {"on the other button", true, {960, 540}, ""},
      {"on the other button, touches kept", false, {960, 540}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tutorial t = Step("b");
    t.m_unmaskPos = {700, 0};
    t.m_unmaskScale = {2, 2, 1};
    t.m_isRaycast = c.isRaycast;
    tutorial->m_tutorials = {t};
    tutorial->ShowTutorial(0);
    clicks.clear();
    Tap(c.at);
    EXPECT_EQ(clicks, std::string(c.clicked).empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{c.clicked});
    EXPECT_EQ(scale(), 0) << "a touch in the hole does not end the step by itself";
    // Ends the step before the next case, which would otherwise open over one still showing.
    tutorial->HideTutorial();
  }
}

TEST_F(TutorialTest, APictureShowsWithItsStepAndGoesWithIt) {
  Tutorial with = Step("with", kPicture);
  with.m_imagePos = {-300, 100};
  tutorial->m_tutorials = {with, Step("without")};
  tutorial->ShowTutorial(0);
  // Read through the component's handle, which is also what must be empty for a step without a
  // picture.
  GameObject* picture = tutorial->m_temp_geneImg.Get();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->transform().parent(), &shade->transform());
  EXPECT_EQ(picture->transform().localPosition(), glm::vec3(-300, 100, 0));
  EXPECT_EQ(picture->transform().localScale(), glm::vec3(1));
  tutorial->HideTutorial();
  // Lets a frame pass so that the destruction asked for by the hide is carried out.
  Frame();
  EXPECT_EQ(Pictures(), 0);

  // A step without a picture makes none, and hiding it destroys nothing.
  GameObject* bystander = &ui::CreateImage(world, "Picture(Clone)", root(), RectDef{})->gameObject();
  tutorial->ShowTutorial(1);
  EXPECT_FALSE(tutorial->m_temp_geneImg);
  tutorial->HideTutorial();
  Frame();
  EXPECT_EQ(Pictures(), 1);
  EXPECT_FALSE(bystander->destroyPending());
}

// A second step over the first must not save our own 0 as the speed to give back.
TEST_F(TutorialTest, ASecondStepOverTheFirstKeepsTheSpeedFromBeforeAndRemovesTheFirstPicture) {
  tutorial->m_tutorials = {Step("first", kPicture), Step("second")};
  // A speed other than the usual 1 tells the saved value apart from a default.
  engine.time().SetTimeScale(2);
  tutorial->ShowTutorial(0);
  ASSERT_EQ(Pictures(), 1);
  tutorial->ShowTutorial(1);
  EXPECT_EQ(tutorial->m_text_msg->text, "second");
  EXPECT_EQ(tutorial->shownIndex(), 1);
  // The first picture may only be marked for destruction at this point; the frame finishes the
  // job.
  Frame();
  EXPECT_EQ(Pictures(), 0) << "the first step's picture went with it";
  tutorial->HideTutorial();
  EXPECT_EQ(scale(), 2);
  EXPECT_FALSE(shade->activeSelf());
}

TEST_F(TutorialTest, AStepThatDoesNotExistShowsNothingAndAStrayHideChangesNothing) {
  tutorial->m_tutorials = {Step("only")};
  // With one step in the list, 1 is just past the end and -1 just before the start. Both are
  // refused with one logged error apiece, and neither stops the time.
  tutorial->ShowTutorial(1);
  tutorial->ShowTutorial(-1);
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 2);
  EXPECT_FALSE(shade->activeSelf());
  EXPECT_EQ(scale(), 1);
  // Hidden twice (its window and its own end in one frame): the player's later speed stays.
  tutorial->ShowTutorial(0);
  tutorial->HideTutorial();
  engine.time().SetTimeScale(2);
  // The first hide gave back 1 and the player then chose 2. A second hide that restored the saved
  // speed again would put 1 back.
  tutorial->HideTutorial();
  EXPECT_EQ(scale(), 2);
}

TEST(TutorialRecordTest, AStepReadsItsFieldsAndFallsBackToTheDefaults) {
  // The numbers run from 1 to 9 without a repeat, so a value read into the wrong field shows up.
  const nlohmann::json full = nlohmann::json::parse(R"({"m_msg": "やあ", "m_msgWindowPos": [1, 2],
      "m_unmaskPos": [3, 4], "m_unmaskScale": [5, 6, 7], "m_isRaycast": true, "m_showImage": "UI/X",
      "m_imagePos": [8, 9]})");
  const Tutorial t = ReadTutorial(DataReader("steps.json", full));
  EXPECT_EQ(t.m_msg, "やあ");
  EXPECT_EQ(t.m_msgWindowPos, glm::vec2(1, 2));
  EXPECT_EQ(t.m_unmaskPos, glm::vec2(3, 4));
  EXPECT_EQ(t.m_unmaskScale, glm::vec3(5, 6, 7));
  EXPECT_TRUE(t.m_isRaycast);
  EXPECT_EQ(t.m_showImage, "UI/X");
  EXPECT_EQ(t.m_imagePos, glm::vec2(8, 9));

  // m_msg is the one field a step must have; the rest fall back to the defaults that the scene
  // tests rely on, such as the window at (0, -200) and the hole scale of 4.
  const nlohmann::json bare = nlohmann::json::parse(R"({"m_msg": "やあ"})");
  const Tutorial d = ReadTutorial(DataReader("steps.json", bare));
  EXPECT_EQ(d.m_msgWindowPos, glm::vec2(0, -200));
  EXPECT_EQ(d.m_unmaskPos, glm::vec2(0, 0));
  EXPECT_EQ(d.m_unmaskScale, glm::vec3(4, 4, 4));
  EXPECT_FALSE(d.m_isRaycast);
  EXPECT_TRUE(d.m_showImage.empty());
}

TEST(TutorialRecordTest, ABrokenStepNamesTheFileAndTheField) {
  // The field holds the path expected in the message. A wrong element in a list is named by its
  // index, so the "x" in [1, 2, "x"] is reported as m_unmaskScale[2]. An empty message counts as a
  // broken one, a negative scale is refused, and the number 1 is no boolean.
  const struct {
    const char* json;
    const char* field;
  } cases[] = {
      {R"({})", "m_msg"},
      {R"({"m_msg": ""})", "m_msg"},
      {R"({"m_msg": "a", "m_msgWindowPos": [1]})", "m_msgWindowPos"},
      {R"({"m_msg": "a", "m_unmaskScale": [1, 2, "x"]})", "m_unmaskScale[2]"},
      {R"({"m_msg": "a", "m_unmaskScale": [-1, 1, 1]})", "m_unmaskScale[0]"},
      {R"({"m_msg": "a", "m_isRaycast": 1})", "m_isRaycast"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const nlohmann::json j = nlohmann::json::parse(c.json);
    try {
      // The third argument is the place of the record within the file; it comes before the field,
      // as in "steps.json: field steps[3].m_msg".
      ReadTutorial(DataReader("steps.json", j, "steps[3]"));
      // Reached when nothing was thrown, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("steps.json: field steps[3]." + std::string(c.field)), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace mamori
