#include "platform/backend/WindowBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/audio/MixerDevice.h"
#include "platform/backend/SdlDrawer.h"
#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"

namespace mamori {
namespace {

#ifdef __EMSCRIPTEN__
// A page has its canvas; a run under node has none.
bool DisplayNamed() {
  return EM_ASM_INT({ return typeof document !== "undefined" && !!Module["canvas"]; }) != 0;
}

void KeepLoadedLibrariesResident() {}

// A phone of 3 device pixels a point would draw nine times the pixels of one
// of 1; past two the picture looks no sharper at arm's length.
constexpr double kMaxPixelRatio = 2;
// The smallest text a phone's page can be read at, in CSS pixels.
constexpr double kMinTextCssPixels = 11;

// The tab's visibility, told at once (the frame loop stops with the tab):
// the sound stops with it, and the game hears of it at its next frame.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
  static_cast<WindowBackend*>(data)->SetHidden(event->hidden != 0);
  return EM_FALSE;
}
// A mouse that SDL made from a touch: in the page the finger is read itself.
bool MadeFromTouch(Uint32 mouse) { return mouse == SDL_TOUCH_MOUSEID; }
#else
// A desktop's touch screen reaches the game as SDL's mouse.
bool MadeFromTouch(Uint32) { return false; }

// A variable that is set but empty counts as not set.
bool DisplayNamed() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// SDL unloads the GL libraries it opened for the window when the window goes;
// whatever they still held then looks leaked to LeakSanitizer, which can no
// longer see their globals. Keeping every loaded library resident avoids that.
void KeepLoadedLibrariesResident() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#endif

}  // namespace

bool WindowBackend::DisplayPresent() {
  if (!DisplayNamed()) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // SDL counts the starts of a subsystem, so this undoes only the probe's own and leaves video
  // running if something else had started it.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

WindowBackend::WindowBackend(Engine& engine, WindowDef def) : engine_(engine) {
  images_ = std::make_unique<ImageCache>(engine.log(), ImageCacheDef{def.assets.contentDir, def.assets.svgScale});
  fonts_ = std::make_unique<FontCache>(engine.log(), def.assets.font);
  if (!DisplayNamed()) {
    error_ = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return;
  }
#ifdef __EMSCRIPTEN__
  // Fingers are read as fingers (the first one is the pointer); SDL's mouse
  // made from touches would press twice for one tap.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The canvas's drawing size is set from its size on the page (FitCanvas),
  // not from the device's full pixel ratio.
  const Uint32 windowFlags = SDL_WINDOW_RESIZABLE;
#else
  const Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("cannot start SDL video: ") + SDL_GetError();
    return;
  }
  video_ = true;
  window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                             def.height, windowFlags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);
  const Uint32 vsync = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error_ = std::string("cannot make a renderer for the window: ") + SDL_GetError();
    return;
  }
  KeepLoadedLibrariesResident();
  drawer_ = std::make_unique<SdlDrawer>(renderer_, *images_, *fonts_, engine.log());
#ifdef __EMSCRIPTEN__
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibilityChange);
  FitCanvas();
#endif
  ReadSize();
}

WindowBackend::~WindowBackend() {
#ifdef __EMSCRIPTEN__
  if (renderer_) emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
#endif
  if (hidden_) MixerDevice::PauseAll(false);
  drawer_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string WindowBackend::rendererName() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return {};
  return info.name;
}

void WindowBackend::ReadSize() {
  // On failure the last known size stays in place, here and in the Screen.
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width_, &height_) != 0) return;
  Screen& screen = engine_.Service<Screen>();
  screen.width = width_;
  screen.height = height_;
}

// Mouse events come in window points; the drawable may have more pixels (high DPI).
void WindowBackend::FeedPointer(int windowX, int windowY, int button, bool press, bool release) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  // With a window 800 points wide and a drawable of 1600 pixels, windowX 100 becomes 200. A window
  // size of zero falls back to a factor of 1 instead of dividing by it.
  const glm::vec2 p{windowX * (ww > 0 ? static_cast<float>(width_) / ww : 1.0f),
                    windowY * (wh > 0 ? static_cast<float>(height_) / wh : 1.0f)};
  Pointer& pointer = engine_.Service<Pointer>();
  // Buttons other than the left one neither press nor release, they only move the pointer.
  if (button == SDL_BUTTON_LEFT && press)
    pointer.Press(p);
  else if (button == SDL_BUTTON_LEFT && release)
    pointer.Release(p);
  else
    pointer.Move(p);
}

// The first finger down is the pointer until it lifts; later fingers are
// ignored, not taken for taps. Finger positions come as fractions of the window.
void WindowBackend::FeedFinger(const SDL_TouchFingerEvent& e) {
  Pointer& pointer = engine_.Service<Pointer>();
  const glm::vec2 p{e.x * static_cast<float>(width_), e.y * static_cast<float>(height_)};
  if (e.type == SDL_FINGERDOWN) {
    if (finger_) return;
    finger_ = e.fingerId;
    pointer.Press(p);
    return;
  }
  if (!finger_ || *finger_ != e.fingerId) return;
  if (e.type == SDL_FINGERMOTION) {
    pointer.Move(p);
  } else {
    pointer.Release(p);
    finger_.reset();
  }
}

void WindowBackend::SetHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  MixerDevice::PauseAll(hidden);
  if (hidden) ++engine_.Service<Screen>().timesHidden;
}

#ifdef __EMSCRIPTEN__
void WindowBackend::FitCanvas() {
  double cssWidth = 0, cssHeight = 0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
  if (cssWidth < 1 || cssHeight < 1) return;
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
  const int w = static_cast<int>(std::lround(cssWidth * ratio));
  const int h = static_cast<int>(std::lround(cssHeight * ratio));
  // Nothing on a phone held sideways is drawn under 11 CSS pixels.
  engine_.Service<Screen>().minTextPixels = static_cast<float>(kMinTextCssPixels * ratio);
  int now_w = 0, now_h = 0;
  SDL_GetWindowSize(window_, &now_w, &now_h);
  if (w != now_w || h != now_h) SDL_SetWindowSize(window_, w, h);
}
#endif

void WindowBackend::FollowFullScreen() {
  Screen& screen = engine_.Service<Screen>();
  screen.fullScreenAvailable = true;
  // Compares the wish with what was last set on the window, so SDL is called only on a change.
  if (screen.fullScreen == fullScreen_) return;
  if (SDL_SetWindowFullscreen(window_, screen.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    engine_.log().Warning(std::string("cannot change full screen: ") + SDL_GetError());
    screen.fullScreen = fullScreen_;  // the toggle shows what the window is
    return;
  }
  fullScreen_ = screen.fullScreen;
}

void WindowBackend::BeginFrame() {
  engine_.Service<Pointer>().BeginFrame();
  if (!renderer_) return;
#ifdef __EMSCRIPTEN__
  FitCanvas();
#endif
  FollowFullScreen();
  ReadSize();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReadSize();
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetHidden(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) SetHidden(false);
        break;
      case SDL_MOUSEMOTION:
        if (!MadeFromTouch(e.motion.which)) FeedPointer(e.motion.x, e.motion.y, 0, false, false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (!MadeFromTouch(e.button.which)) FeedPointer(e.button.x, e.button.y, e.button.button, true, false);
        break;
      case SDL_MOUSEBUTTONUP:
        if (!MadeFromTouch(e.button.which)) FeedPointer(e.button.x, e.button.y, e.button.button, false, true);
        break;
#ifdef __EMSCRIPTEN__
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: FeedFinger(e.tfinger); break;
#endif
      case SDL_MOUSEWHEEL: {
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        engine_.Service<Pointer>().Scroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
        break;
      }
      case SDL_KEYDOWN: {
        // The usual keys of desktop games: F11 switches full screen; Escape
        // leaves it first, as a browser's full screen does, and is "back" in
        // a window. A held key goes back once.
        if (e.key.repeat != 0) break;
        Screen& screen = engine_.Service<Screen>();
        if (e.key.keysym.sym == SDLK_F11) {
          screen.fullScreen = !screen.fullScreen;
        } else if (e.key.keysym.sym == SDLK_ESCAPE && screen.fullScreen) {
          screen.fullScreen = false;
        } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
          engine_.Service<Pointer>().PressBack();
        }
        break;
      }
      default: break;
    }
  }
}

void WindowBackend::Present(const DrawList& list) {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  drawer_->Draw(list);
  SDL_RenderPresent(renderer_);
#ifdef __EMSCRIPTEN__
  if (!presented_) {
    presented_ = true;
    // The page takes its loading screen away.
    EM_ASM({
      if (typeof window !== "undefined" && window["mamori"] && window["mamori"]["firstFrame"]) window["mamori"]["firstFrame"]();
    });
  }
#endif
}

}  // namespace mamori
