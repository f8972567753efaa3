/*
 * Checks the tap script from its text to its effect in a running engine. The parse tests compare
 * the text with the taps, back presses, screen sizes, seed and end frame read from it, check the
 * messages for bad text, and send results through Format and Parse again to see that nothing is
 * lost. The feed tests call Feed before each Tick, so the script sets the pointer that the frame's
 * Update then reads. A PointerLog component notes the frames with a press or a release, and the
 * tests compare those with the moments in the script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"
#include "platform/input/TapScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"

namespace mamori {
namespace {

constexpr double kStep = 1.0 / 60;

TEST(TapScriptParseTest, ReadsGoodText) {
  struct Case {
    const char* text;
    std::vector<Tap> taps;
  };
  const Tap::When F = Tap::When::Frame, G = Tap::When::GameTime, R = Tap::When::RealTime;
  // An expected tap lists the kind of moment, frame, seconds, position, hold and moves. A tap
  // without a hold gets 1, a timed tap leaves its frame at 1, and a frame tap leaves its seconds
  // at 0.
  const Case cases[] = {
      {"", {}},
      {"  ;\n ; # nothing but a comment", {}},
      {"frame 120 tap 960,540", {{F, 120, 0, {960, 540}, 1, {}}}},
      {"frame 120 tap 960,540; time 3.5 tap 100,200",
       {{F, 120, 0, {960, 540}, 1, {}}, {G, 1, 3.5, {100, 200}, 1, {}}}},
      {"realtime 2 tap 5.5, 6.25 hold 0\ntime 0 tap 0,0 hold 30 # start",
       {{R, 1, 2, {5.5f, 6.25f}, 0, {}}, {G, 1, 0, {0, 0}, 30, {}}}},
      {"\tframe 1   tap   -10 , 20   hold 2 ;", {{F, 1, 0, {-10, 20}, 2, {}}}},
      {"frame 4 tap 1,1 hold 9 move 2 3, 4 move 9 5.5,6", {{F, 4, 0, {1, 1}, 9, {{2, {3, 4}}, {9, {5.5f, 6}}}}}},
  };
  for (const Case& c : cases) {
    TapScriptParse parsed = TapScript::Parse(c.text);
    EXPECT_TRUE(parsed.ok()) << c.text << ": " << parsed.error;
    EXPECT_EQ(parsed.taps, c.taps) << c.text;
  }
}

// The error is searched for a fragment, so a row pins down only the part of the message that
// matters to it.
TEST(TapScriptParseTest, NamesTheBadPieceAndKeepsNothing) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Entries are counted from 1 and empty ones are skipped: after a blank line, "frame x" is still
  // entry 3. Move frames must rise strictly and stay within the hold, so after a move at 2 the
  // next may start at 3.
  const Case cases[] = {
      {"frame 120 tap 960,540; tick 3 tap 1,1", "entry 2 (\"tick 3 tap 1,1\"): \"tick\" is not frame, time or realtime"},
      {"frame", "\"frame\" needs a number"},
      {"frame 0 tap 1,1", "\"0\" is not a frame number"},
      {"frame 2.5 tap 1,1", "\"2.5\" is not a frame number"},
      {"time -1 tap 1,1", "\"-1\" is not a time in seconds"},
      {"time soon tap 1,1", "\"soon\" is not a time"},
      {"realtime nan tap 1,1", "\"nan\" is not a time"},
      {"frame 3", "\"tap x,y\" is missing after \"frame 3\""},
      {"frame 3 tip 1,1", "expected \"tap\" after \"frame 3\", found \"tip\""},
      {"frame 3 tap", "\"tap\" needs a position"},
      {"frame 3 tap 960 540", "\"960 540\" is not a position"},
      {"frame 3 tap 1,2 3", "\"1,2 3\" is not a position"},
      {"frame 3 tap 1e39,1", "\"1e39,1\" is not a position"},
      {"frame 3 screen 8193x100", "\"8193x100\" is not a size WxH (whole numbers from 1 to 8192)"},
      {"frame 3 tap 960,y", "\"960,y\" is not a position"},
      {"frame 3 tap 1,1 hold", "\"hold\" needs a number"},
      {"frame 3 tap 1,1 hold -1", "\"-1\" is not a hold in frames"},
      {"frame 3 tap 1,1 hold 2 now", "unexpected \"now\" after the tap"},
      {"frame 1 tap 1,1\n\nframe 2 tap 2,2; frame x tap 3,3", "entry 3 (\"frame x tap 3,3\")"},
      {"frame 3 tap 1,1 hold 0 move 1 2,2", "\"1\" is not a move's frame (a whole number from 1 to the hold, 0)"},
      {"frame 3 tap 1,1 hold 4 move 5 2,2", "\"5\" is not a move's frame (a whole number from 1 to the hold, 4)"},
      {"frame 3 tap 1,1 hold 4 move 2 2,2 move 2 3,3", "\"2\" is not a move's frame (a whole number from 3"},
      {"frame 3 tap 1,1 hold 4 move 2", "\"move\" needs a number of frames and a position"},
      {"frame 3 tap 1,1 hold 4 move 2 x", "\"x\" is not a position"},
      {"frame 3 screen 1280", "\"1280\" is not a size WxH"},
      {"frame 3 screen 0x720", "\"0x720\" is not a size WxH"},
      {"frame 3 screen", "\"screen\" needs a size"},
      {"time 3 screen 10x10", "\"screen\" is given by frame, not by time"},
      {"frame 3 end now", "unexpected \"now\" after \"end\""},
      {"seed", "\"seed\" needs one whole number from 0"},
      {"seed -4", "\"seed\" needs one whole number from 0"},
      {"frame 2 tap 1,1; seed 12 13", "entry 2 (\"seed 12 13\"): \"seed\" needs one whole number"},
      {"frame 3 back 1,1", "unexpected \"1,1\" after \"back\""},
      {"frame 3 tap 1,1; time x back", "\"x\" is not a time"},
  };
  for (const Case& c : cases) {
    TapScriptParse parsed = TapScript::Parse(c.text);
    EXPECT_FALSE(parsed.ok()) << c.text;
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << c.text << "\n  said: " << parsed.error;
    // Holds also where good entries come before the bad one, as in the first row: a script is
    // taken whole or not at all.
    EXPECT_TRUE(parsed.taps.empty()) << c.text;
    EXPECT_TRUE(parsed.backs.empty()) << c.text;
  }
}

TEST(TapScriptParseTest, ReadsBackPressesAndWritesThemBack) {
  TapScriptParse parsed = TapScript::Parse("frame 30 tap 10,20 hold 9; frame 31 back\ntime 2.5 back; realtime 4 back");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(parsed.taps.size(), 1u);
  EXPECT_EQ(parsed.backs, (std::vector<BackPress>{{Tap::When::Frame, 31, 0},
                                                  {Tap::When::GameTime, 1, 2.5},
                                                  {Tap::When::RealTime, 1, 4}}));
  // Only frame moments are written back here; they stand in for the parsed list, which also has
  // moments in game time and real time.
  const std::vector<BackPress> framed{{Tap::When::Frame, 5, 0}, {Tap::When::Frame, 31, 0}};
  TapScriptParse again = TapScript::Parse(TapScript::Format(parsed.taps, {}, 0, framed));
  ASSERT_TRUE(again.ok()) << again.error;
  EXPECT_EQ(again.taps, parsed.taps);
  EXPECT_EQ(again.backs, framed);
}

// Writes down what the pointer looked like in each frame's Update.
class PointerLog : public Component {
 public:
  struct Entry {
    int64_t frame;
    bool down, held, up;
    glm::vec2 position;
  };
  std::vector<Entry> edges;  // frames with a press or a release
  void Update() override {
    const Pointer& p = engine().Service<Pointer>();
    // Frames in which the finger is merely held add nothing, so a tap leaves two entries, or a
    // single one if press and release share a frame.
    if (p.down() || p.up()) edges.push_back({time().frameCount(), p.down(), p.held(), p.up(), p.position()});
  }
};

struct TapScriptFeedTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  PointerLog* log = engine.world().Create("Log")->AddComponent<PointerLog>();

  // Passes on the taps alone; a test that needs back presses has to build its TapScript itself.
  // The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns
  // a value.
  TapScript Script(const char* text) {
    TapScriptParse parsed = TapScript::Parse(text);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return TapScript(parsed.taps);
  }
  // Takes the script by reference, so a second call carries on where the first stopped, in the
  // script as well as in the engine's frame count.
  void Run(TapScript& script, int frames) {
    for (int i = 0; i < frames; ++i) {
      script.Feed(engine, kStep);
      engine.Tick(kStep);
    }
  }
};

TEST(TapScriptParseTest, ReadsTheSeedARecordingRanWith) {
  EXPECT_FALSE(TapScript::Parse("frame 1 tap 1,1").seed.has_value());
  TapScriptParse parsed = TapScript::Parse("seed 18446744073709551615\nframe 1 tap 1,1");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  // The largest unsigned 64-bit value: reading it as a signed number or through a double would not
  // give it back exactly.
  EXPECT_EQ(parsed.seed, 18446744073709551615u);
  EXPECT_EQ(parsed.taps.size(), 1u);
}

TEST(TapScriptParseTest, ReadsScreenSizesAndTheEndAndWritesThemBack) {
  TapScriptParse parsed = TapScript::Parse(
      "frame 1 screen 1280x720\nframe 30 tap 10,20\nframe 200 screen 1600x900; frame 300 tap 1.25,-2 hold 40 move 3 "
      "5,5 move 40 9,9\nframe 5400 end");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(parsed.screens, (std::vector<ScreenChange>{{1, 1280, 720}, {200, 1600, 900}}));
  EXPECT_EQ(parsed.endFrame, 5400);
  ASSERT_EQ(parsed.taps.size(), 2u);
  // Compares parsed results and not the texts, so Format is free in its spacing and separators as
  // long as the values survive.
  TapScriptParse again = TapScript::Parse(TapScript::Format(parsed.taps, parsed.screens, parsed.endFrame));
  ASSERT_TRUE(again.ok()) << again.error;
  EXPECT_EQ(again.taps, parsed.taps);
  EXPECT_EQ(again.screens, parsed.screens);
  EXPECT_EQ(again.endFrame, parsed.endFrame);
}

TEST_F(TapScriptFeedTest, FrameTapsPressInTheirFrameAndReleaseAfterTheHold) {
  TapScript script = Script("frame 3 tap 10,20; frame 10 tap 30,40 hold 5; frame 20 tap 50,60 hold 0");
  Run(script, 30);
  // The release comes hold frames after the press: 3 + 1 = 4 and 10 + 5 = 15. The tap with hold 0
  // puts both edges in frame 20, hence five entries for three taps.
  ASSERT_EQ(log->edges.size(), 5u);
  auto expect = [&](size_t i, int64_t frame, bool down, bool up, glm::vec2 at) {
    EXPECT_EQ(log->edges[i].frame, frame) << i;
    EXPECT_EQ(log->edges[i].down, down) << i;
    EXPECT_EQ(log->edges[i].up, up) << i;
    EXPECT_EQ(log->edges[i].position, at) << i;
  };
  expect(0, 3, true, false, {10, 20});
  expect(1, 4, false, true, {10, 20});
  expect(2, 10, true, false, {30, 40});
  expect(3, 15, false, true, {30, 40});
  expect(4, 20, true, true, {50, 60});  // pressed and let go within the frame
  EXPECT_TRUE(script.done());
}

TEST_F(TapScriptFeedTest, TimeTapsFollowGameTimeAndRealTimeTapsDoNot) {
  // At half speed, 1 s of game time takes 2 s of ticks, 120 frames at 60 a second, while the
  // real-time tap is due after 3 s, in frame 180.
  engine.time().SetTimeScale(0.5f);
  TapScript script = Script("time 1 tap 1,1 hold 0; realtime 3 tap 2,2 hold 0");
  for (int i = 0; i < 400; ++i) {
    double gameBefore = engine.time().time(), realBefore = engine.time().realtimeSinceStartup();
    size_t before = log->edges.size();
    script.Feed(engine, kStep);
    engine.Tick(kStep);
    if (log->edges.size() > before) {
      // Pressed in the first frame that reached its moment, not later.
      if (log->edges.back().position.x == 1) {
        // The clock was short of the moment before the tick and has reached it after, so the press
        // came in the very frame that crossed it.
        EXPECT_LT(gameBefore, 1.0);
        EXPECT_GE(engine.time().time(), 1.0);
      } else {
        EXPECT_LT(realBefore, 3.0);
        EXPECT_GE(engine.time().realtimeSinceStartup(), 3.0);
      }
    }
    // The pause falls between the two taps, after the game-time one at about frame 120 and before
    // the real-time one at about frame 180, so the second must come with game time standing still.
    if (i == 150) engine.time().SetTimeScale(0);  // paused: real time still runs
  }
  ASSERT_EQ(log->edges.size(), 2u);
  // One frame of tolerance, because 1/60 has no exact binary form and the summed steps may reach
  // the moment a frame early or late.
  EXPECT_NEAR(static_cast<double>(log->edges[0].frame), 120, 1);
  EXPECT_NEAR(static_cast<double>(log->edges[1].frame), 180, 1);
}

TEST_F(TapScriptFeedTest, TapDueWhileAnotherIsHeldWaitsForTheFrameAfterTheRelease) {
  TapScript script = Script("frame 2 tap 1,1 hold 3; frame 3 tap 2,2");
  Run(script, 10);
  ASSERT_EQ(log->edges.size(), 4u);
  // The first tap is let go in frame 2 + 3 = 5. The second was due in frame 3 and is put off, not
  // dropped; it is pressed in frame 6, so that release and new press do not share a frame.
  EXPECT_EQ(log->edges[1].frame, 5);  // first release
  EXPECT_EQ(log->edges[2].frame, 6);  // second press
  EXPECT_EQ(log->edges[2].position, glm::vec2(2, 2));
  EXPECT_EQ(script.pressedCount(), 2u);
}

// Back presses keep their own moments, also while a finger is down.
TEST_F(TapScriptFeedTest, BackPressesComeInTheirFramesBesideTheTaps) {
  // 0.2 s at 60 frames a second falls in frame 12, clear of the two presses written for frame 4.
  TapScriptParse parsed = TapScript::Parse("frame 2 tap 1,1 hold 5; frame 4 back; frame 4 back; time 0.2 back");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  TapScript script(parsed.taps, {}, parsed.backs);
  std::vector<int64_t> backs;
  for (int i = 0; i < 20; ++i) {
    script.Feed(engine, kStep);
    engine.Tick(kStep);
    // Read after the tick, when the flag still belongs to the frame just run and frameCount gives
    // that frame's number.
    if (engine.Service<Pointer>().backPressed()) backs.push_back(engine.time().frameCount());
  }
  EXPECT_EQ(backs, (std::vector<int64_t>{4, 5, 12})) << "one a frame, the second of frame 4 in the next";
  EXPECT_EQ(log->edges.size(), 2u) << "the tap is pressed and let go as written";
  // Frame 2 plus the hold of 5: the back presses in frames 4 and 5 neither end the hold nor
  // lengthen it.
  EXPECT_EQ(log->edges[1].frame, 7);
  EXPECT_TRUE(script.done());
}

TEST_F(TapScriptFeedTest, ScriptedTapClicksAButton) {
  Canvas* canvas = ui::CreateCanvas(engine.world(), "Canvas");
  Button* button = ui::CreateButton(engine.world(), "Start", &canvas->transform(),
                                    RectDef::At({0.5f, 0.5f}, {0, 0}, {200, 100}), "スタート");
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The button is 200 by 100 at the canvas centre, where the first tap lands; the second, at
  // 10,10, misses it.
  TapScript script = Script("frame 5 tap 960,540 hold 2; frame 10 tap 10,10");
  // Eight frames cover the press in frame 5 and the release in frame 7, but not the tap of frame
  // 10, so the script is not done yet.
  Run(script, 8);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(script.done());
  // Frames 9 to 12 take in the second press in frame 10 and its release in frame 11; the count
  // stays at 1 because that tap is off the button.
  Run(script, 4);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(script.done());
}

}  // namespace
}  // namespace mamori
