/*
 * Drives a real window with synthetic SDL events and checks what reaches the engine's Screen and
 * Pointer services. Events go onto SDL's queue, and the next BeginFrame turns them into service
 * state, so a push is followed by BeginFrame before its effect is checked. Wishes travel the other
 * way: the test writes to Screen and BeginFrame applies it to the window. The first two tests need
 * a display, the last one runs only where there is none.
 */
#include "platform/backend/WindowBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"

// Needs a display: ctest runs this file's tests again under `xvfb-run -a`.
namespace mamori {
namespace {

// The state field is derived from the type: anything but SDL_MOUSEBUTTONDOWN is sent as released.
void PushButton(SDL_Window* window, Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = SDL_GetWindowID(window);
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// The quad moves 10 units to the right per step, so Frame(4) spans x from 140 to 340. Its corners
// go round the outline, not row by row.
DrawList Frame(int i) {
  DrawList list;
  list.Add(DrawKind::Fill).color = Color::Hex(0x204060);
  DrawCommand& quad = list.Add(DrawKind::Quad);
  const float x = 100.0f + 10 * i;
  quad.corners = {glm::vec2{x, 100}, {x + 200, 100}, {x + 200, 300}, {x, 300}};
  quad.image = "backend/halves.svg";
  DrawCommand& text = list.Add(DrawKind::Text);
  text.text = "まもり";
  text.corners[0] = {0, 0};
  text.size = {1920, 1080};
  return list;
}

TEST(WindowBackendTest, OpensDrawsFeedsThePointerFollowsResizesAndCloses) {
  if (!WindowBackend::DisplayPresent()) {
    // The variable turns a missing display from a skip into a failure, so a run that must have one
    // cannot pass by skipping.
    if (std::getenv("MAMORI_REQUIRE_DISPLAY")) FAIL() << "xvfb-run gave no usable display";
    GTEST_SKIP() << "no display here; ctest runs this under xvfb-run -a";
  }
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  const std::filesystem::path data = std::filesystem::path(MAMORI_SOURCE_DIR) / "tests" / "data";
  // The engine is declared before the window that is given it, so it is destroyed after it.
  WindowBackend window(engine, WindowDef{.vsync = false, .assets = {.contentDir = data}});
  ASSERT_EQ(window.error(), "");
  Screen& screen = engine.Service<Screen>();
  Pointer& pointer = engine.Service<Pointer>();

  // WindowDef names no size here, so 1280 by 720 is what the backend opens with by default.
  window.BeginFrame();
  EXPECT_EQ(screen.width, 1280);
  EXPECT_EQ(screen.height, 720);
  for (int i = 0; i < 5; ++i) {
    window.BeginFrame();
    engine.Tick(1.0 / 60);
    window.Present(Frame(i));
  }
  EXPECT_FALSE(window.ShouldQuit());

  PushButton(window.window(), SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50);
  window.BeginFrame();
  EXPECT_TRUE(pointer.down());
  EXPECT_TRUE(pointer.held());
  EXPECT_EQ(pointer.position(), glm::vec2(100, 50));
  // No new event: down() lasts for one frame, while held() stays until the release.
  window.BeginFrame();
  EXPECT_FALSE(pointer.down());
  EXPECT_TRUE(pointer.held());
  PushButton(window.window(), SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 60);
  window.BeginFrame();
  EXPECT_TRUE(pointer.up());
  EXPECT_FALSE(pointer.held());
  EXPECT_EQ(pointer.position(), glm::vec2(120, 60));
  // Only the first button is the pointer.
  PushButton(window.window(), SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
  window.BeginFrame();
  EXPECT_FALSE(pointer.down());

  // Any shape after resizing; the Screen follows the drawable.
  SDL_SetWindowSize(window.window(), 600, 800);
  // The window system may apply the size late, so up to 100 rounds of 10 ms are allowed; the loop
  // ends as soon as the width has arrived.
  for (int i = 0; i < 100 && screen.width != 600; ++i) {
    SDL_Delay(10);
    window.BeginFrame();
    window.Present(Frame(i));
  }
  EXPECT_EQ(screen.width, 600);
  EXPECT_EQ(screen.height, 800);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window.BeginFrame();
  EXPECT_TRUE(window.ShouldQuit());
  // The drawing above is checked only through this count of logged errors.
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

TEST(WindowBackendTest, FollowsTheFullScreenWishAndFeedsTheWheelAndTheKeys) {
  if (!WindowBackend::DisplayPresent()) {
    if (std::getenv("MAMORI_REQUIRE_DISPLAY")) FAIL() << "xvfb-run gave no usable display";
    GTEST_SKIP() << "no display here; ctest runs this under xvfb-run -a";
  }
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  const std::filesystem::path data = std::filesystem::path(MAMORI_SOURCE_DIR) / "tests" / "data";
  WindowBackend window(engine, WindowDef{.vsync = false, .assets = {.contentDir = data}});
  ASSERT_EQ(window.error(), "");
  Screen& screen = engine.Service<Screen>();
  EXPECT_FALSE(screen.fullScreenAvailable) << "until the window's first frame";
  window.BeginFrame();
  EXPECT_TRUE(screen.fullScreenAvailable);
  // The flag includes the bit of SDL_WINDOW_FULLSCREEN, so the mask gives zero only when the
  // window is in neither kind of full screen.
  EXPECT_FALSE(SDL_GetWindowFlags(window.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);

  screen.fullScreen = true;
  window.BeginFrame();
  EXPECT_TRUE(SDL_GetWindowFlags(window.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);

  // Pushes one key press and runs one BeginFrame, so a check straight after key() sees the frame
  // of that press. No release is sent.
  auto key = [&](SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window.window());
    e.key.keysym.sym = code;
    SDL_PushEvent(&e);
    window.BeginFrame();
  };
  Pointer& pointer = engine.Service<Pointer>();
  key(SDLK_ESCAPE);
  EXPECT_FALSE(screen.fullScreen) << "Escape leaves full screen";
  EXPECT_FALSE(pointer.backPressed()) << "and only that";
  window.BeginFrame();
  EXPECT_FALSE(SDL_GetWindowFlags(window.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  key(SDLK_ESCAPE);
  EXPECT_TRUE(pointer.backPressed()) << "in a window Escape is back";
  window.BeginFrame();
  EXPECT_FALSE(pointer.backPressed()) << "for one frame";
  key(SDLK_AC_BACK);
  EXPECT_TRUE(pointer.backPressed()) << "a phone's back key";
  key(SDLK_F11);
  EXPECT_TRUE(screen.fullScreen) << "F11 switches";

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = SDL_GetWindowID(window.window());
  // Both fields carry the same turn, so the expected -2 does not depend on which one is read.
  wheel.wheel.y = -2;
  wheel.wheel.preciseY = -2;
  SDL_PushEvent(&wheel);
  window.BeginFrame();
  EXPECT_EQ(engine.Service<Pointer>().scrollDelta(), glm::vec2(0, -2));
  window.BeginFrame();
  EXPECT_EQ(engine.Service<Pointer>().scrollDelta(), glm::vec2(0, 0)) << "one frame's turns only";
}

TEST(WindowBackendTest, WithoutADisplayItSaysSoInsteadOfOpening) {
  if (WindowBackend::DisplayPresent()) GTEST_SKIP() << "a display is present";
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  WindowBackend window(engine);
  EXPECT_NE(window.error(), "");
  // The constructor reports failure through error() instead of throwing, so both calls must be
  // harmless without a window, and the failure must not look like a wish to quit.
  window.BeginFrame();
  window.Present(Frame(0));
  EXPECT_FALSE(window.ShouldQuit());
}

}  // namespace
}  // namespace mamori
