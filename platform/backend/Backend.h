#pragma once
// What draws the game and feeds it input: the window or the headless surface.
// The app's loop calls BeginFrame, Engine::Tick, then Present with the
// render system's list. Owned by the app.
#include <filesystem>
#include <optional>
#include <string>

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

class Backend {
 public:
  virtual ~Backend() = default;

  // Before Engine::Tick: reads input into the Pointer and the target's size into the Screen.
  virtual void BeginFrame() = 0;
  // After Engine::Tick: clears the target, draws the list and shows it.
  virtual void Present(const DrawList& list) = 0;
  // The player asked to close the window; headless never does.
  virtual bool ShouldQuit() const = 0;

  // Why the backend could not start; empty when it works.
  const std::string& error() const { return error_; }

 protected:
  std::string error_;
};

}  // namespace mamori
