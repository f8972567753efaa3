#pragma once
// A resizable desktop window drawn by an SDL renderer with vsync: the mouse's
// first button is the Pointer (its wheel the Pointer's scroll), the drawable
// size is the Screen, closing the window ends the game, and the Screen's
// fullScreen wish is followed. Owned by the app's play loop.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/FontCache.h"
#include "platform/backend/ImageCache.h"
#include "platform/backend/SdlLibraries.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_TouchFingerEvent;

namespace mamori {

class SdlDrawer;

class WindowBackend : public Backend {
 public:
  // A display is there when DISPLAY or WAYLAND_DISPLAY is set and SDL's video starts.
  static bool DisplayPresent();

  explicit WindowBackend(Engine& engine, WindowDef def = {});
  ~WindowBackend() override;

  void BeginFrame() override;
  void Present(const DrawList& list) override;
  bool ShouldQuit() const override { return quit_; }
  void RequestQuit() { quit_ = true; }

  // The drawable size in pixels, as last given to the Screen.
  int width() const override { return width_; }
  int height() const override { return height_; }
  // The SDL renderer's name ("opengl", "software", ...).
  std::string rendererName() const override;
  SDL_Window* window() const { return window_; }
  // Out of sight (a hidden tab, a minimised window): the sound holds and the
  // Screen counts it. Backends call it; public for the page's callback.
  void SetHidden(bool hidden);

 private:
  void ReadSize();
  // Goes to or leaves desktop full screen when the Screen asks for it.
  void FollowFullScreen();
  void FeedPointer(int windowX, int windowY, int button, bool press, bool release);
  void FeedFinger(const SDL_TouchFingerEvent& e);
  // The browser's canvas draws its size on the page times the pixel ratio (at most 2).
  void FitCanvas();

  Engine& engine_;
  SdlLibraries libraries_;
  bool video_ = false;
  std::unique_ptr<ImageCache> images_;
  std::unique_ptr<FontCache> fonts_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlDrawer> drawer_;
  int width_ = 0, height_ = 0;
  bool quit_ = false;
  bool fullScreen_ = false;  // as last set on the window
  std::optional<int64_t> finger_;  // the finger that is the pointer
  bool hidden_ = false;
  bool presented_ = false;
};

}  // namespace mamori
