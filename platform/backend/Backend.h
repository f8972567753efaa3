#pragma once
// What draws the game and feeds it input: the window or the headless surface.
// The app's loop calls BeginFrame, Engine::Tick, then Present with the
// render system's list. Owned by the app.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Result.h"

#include "platform/backend/FontCache.h"
#include "platform/render/DrawList.h"

namespace mamori {

class Engine;

// Where a backend finds its art and its font.
struct AssetDef {
  std::filesystem::path contentDir{};  // empty: FindContentDir()
  std::optional<FontFile> font{};      // unset: FindJapaneseFont()
  float svgScale = 1;                  // see ImageCacheDef
};

// The picture surface (HeadlessBackend).
struct HeadlessDef {
  int width = 1920;
  int height = 1080;
  AssetDef assets{};
};

// The desktop window (WindowBackend).
struct WindowDef {
  int width = 1280;  // the game's 16:9 at first; any shape after resizing
  int height = 720;
  std::string title = "Mamori";
  bool vsync = true;
  AssetDef assets{};
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Before Engine::Tick: reads input into the Pointer and the target's size into the Screen.
  virtual void BeginFrame() = 0;
  // After Engine::Tick: clears the target, draws the list and shows it.
  virtual void Present(const DrawList& list) = 0;
  // The player asked to close the window; headless never does.
  virtual bool ShouldQuit() const = 0;
  // The target's size in pixels, as last given to the Screen.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // What draws: the SDL renderer's name ("opengl", "software", ...).
  virtual std::string rendererName() const { return {}; }
  // Writes the last presented picture as PNG; an error text naming the path,
  // empty on success. Only a picture surface keeps what it drew.
  virtual Status SavePng(const std::string& path) const {
    return Error{"cannot save " + path + ": " + (error_.empty() ? "this target keeps no picture" : error_)};
  }

  // Why the backend could not start; empty when it works.
  const std::string& error() const { return error_; }

 protected:
  std::string error_;
};

}  // namespace mamori
