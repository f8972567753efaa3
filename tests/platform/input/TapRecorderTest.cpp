/*
 * Records simulated sessions as script text, replays the text in a fresh engine and checks that
 * the game sees the same input in each frame. A live session writes to the pointer and the screen,
 * and TapRecorder samples them just before the tick. Its text goes through TapScript::Parse into a
 * script that feeds the second engine. A FrameLog in each world notes what Update saw, and the two
 * logs are compared entry by entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"
#include "platform/input/TapRecorder.h"
#include "platform/input/TapScript.h"
#include "platform/render/Screen.h"

namespace mamori {
namespace {

constexpr double kStep = 1.0 / 60;

// What the pointer and the screen looked like in each frame's Update: what the game saw.
class FrameLog : public Component {
 public:
  struct Entry {
    bool down, held, up, back;
    glm::vec2 position;  // only while pressed or at an edge: a free finger's place is read by nobody
    int width, height;
    // Floats are compared exactly, so the text must bring back a dragged position such as x =
    // 847.5 in frame 3 without rounding it.
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> frames;
  void Update() override {
    const Pointer& p = engine().Service<Pointer>();
    const Screen& s = engine().Service<Screen>();
    const bool pressed = p.down() || p.held() || p.up();
    frames.push_back(
        {p.down(), p.held(), p.up(), p.backPressed(), pressed ? p.position() : glm::vec2(0), s.width, s.height});
  }
};

// A live session: what a backend put into the pointer and the screen in each frame.
using Live = std::function<void(int frame, Pointer&, Screen&)>;

struct Session {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  // The initializer uses engine, so engine must stay declared above it.
  FrameLog* log = engine.world().Create("Log")->AddComponent<FrameLog>();
};

TEST(TapRecorderTest, ARecordedSessionReplaysFrameForFrame) {
  struct Case {
    const char* name;
    Live live;
  };
  const Case cases[] = {
      {"taps of one and more frames",
       [](int f, Pointer& p, Screen&) {
         if (f == 3) p.Press({10, 20});
         if (f == 4) p.Release({10, 20});
         if (f == 10) p.Press({30, 40});
         if (f == 17) p.Release({30, 40});
       }},
      {"a tap within one frame, and one right after a release",
       [](int f, Pointer& p, Screen&) {
         // Both edges fall in one frame, so the replay's Update has to see down and up together as
         // well.
         if (f == 5) {
           p.Press({50, 60});
           p.Release({50, 60});
         }
         if (f == 8) p.Press({1, 2});
         if (f == 9) p.Release({1, 2});
         if (f == 10) p.Press({3, 4});
         if (f == 11) p.Release({3, 4});
       }},
      {"a drag that lets go elsewhere",
       [](int f, Pointer& p, Screen&) {
         if (f == 2) p.Press({900, 500});
         if (f > 2 && f < 12) p.Move({900.0f - 17.5f * static_cast<float>(f), 500.0f + static_cast<float>(f)});
         if (f == 14) p.Release({600.25f, 520});
         if (f > 14) p.Move({5, 5});  // a free finger moving: nobody reads it
       }},
      {"a press still held when the session ends, and a resized window",
       [](int f, Pointer& p, Screen& s) {
         if (f == 1) s.width = 1280, s.height = 720;
         if (f == 12) s.width = 1600, s.height = 900;
         // No release follows, so the replayed finger must still be down in the last frame.
         if (f == 20) p.Press({100, 100});
         if (f == 25) p.Move({120, 100});
       }},
      {"back presses, one while a finger is down",
       [](int f, Pointer& p, Screen&) {
         if (f == 2 || f == 3 || f == 9) p.PressBack();
         if (f == 8) p.Press({5, 6});
         if (f == 12) p.Release({5, 6});
       }},
  };
  constexpr int kFrames = 30;
  for (const Case& c : cases) {
    Session live;
    TapRecorder recorder;
    Pointer& pointer = live.engine.Service<Pointer>();
    Screen& screen = live.engine.Service<Screen>();
    for (int f = 1; f <= kFrames; ++f) {
      pointer.BeginFrame();
      c.live(f, pointer, screen);
      // Sampled after the frame's input and before Tick, so the recorder sees the state that
      // Update is about to read.
      recorder.Sample(live.engine);
      live.engine.Tick(kStep);
    }
    const std::string text = recorder.Text(kFrames);
    TapScriptParse parsed = TapScript::Parse(text);
    ASSERT_TRUE(parsed.ok()) << c.name << ": " << parsed.error << "\n" << text;
    EXPECT_EQ(parsed.endFrame, kFrames) << c.name;

    Session replay;
    TapScript script(parsed.taps, parsed.screens, parsed.backs);
    for (int f = 1; f <= kFrames; ++f) {
      Screen& own = replay.engine.Service<Screen>();  // a backend's own size, as each frame begins
      // Overwritten in each frame, so Feed must put the recorded size back every time and not only
      // when it changes: in the resize case frames 2 to 11 must still show 1280x720.
      own.width = 640;
      own.height = 480;
      script.Feed(replay.engine, kStep);
      replay.engine.Tick(kStep);
    }
    // A difference in length has to end the test here, because the loop below indexes both logs
    // with the same i.
    ASSERT_EQ(replay.log->frames.size(), live.log->frames.size()) << c.name;
    for (size_t i = 0; i < live.log->frames.size(); ++i)
      EXPECT_EQ(replay.log->frames[i], live.log->frames[i]) << c.name << ", frame " << i + 1 << "\n" << text;
  }
}

}  // namespace
}  // namespace mamori
