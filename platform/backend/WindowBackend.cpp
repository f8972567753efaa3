#include "platform/backend/WindowBackend.h"

#include <cstdlib>

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include "platform/backend/SdlDrawer.h"
#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"

namespace mamori {
namespace {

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

}  // namespace

bool WindowBackend::DisplayPresent() {
  if (!DisplayNamed()) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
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
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("cannot start SDL video: ") + SDL_GetError();
    return;
  }
  video_ = true;
  window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                             def.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
  ReadSize();
}

WindowBackend::~WindowBackend() {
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
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width_, &height_) != 0) return;
  Screen& screen = engine_.Service<Screen>();
  screen.width = width_;
  screen.height = height_;
}

// Mouse events come in window points; the drawable may have more pixels (high DPI).
void WindowBackend::FeedPointer(int windowX, int windowY, int button, bool press, bool release) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const glm::vec2 p{windowX * (ww > 0 ? static_cast<float>(width_) / ww : 1.0f),
                    windowY * (wh > 0 ? static_cast<float>(height_) / wh : 1.0f)};
  Pointer& pointer = engine_.Service<Pointer>();
  if (button == SDL_BUTTON_LEFT && press)
    pointer.Press(p);
  else if (button == SDL_BUTTON_LEFT && release)
    pointer.Release(p);
  else
    pointer.Move(p);
}

void WindowBackend::FollowFullScreen() {
  Screen& screen = engine_.Service<Screen>();
  screen.fullScreenAvailable = true;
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
  FollowFullScreen();
  ReadSize();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReadSize();
        break;
      case SDL_MOUSEMOTION: FeedPointer(e.motion.x, e.motion.y, 0, false, false); break;
      case SDL_MOUSEBUTTONDOWN: FeedPointer(e.button.x, e.button.y, e.button.button, true, false); break;
      case SDL_MOUSEBUTTONUP: FeedPointer(e.button.x, e.button.y, e.button.button, false, true); break;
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
}

}  // namespace mamori
