#pragma once
// What every command that runs scenes sets up, in one order: the engine, its
// clock at --now (moving on by the fixed step each frame), the store bound to
// the data folder's save file, the debug switch, the platform services and
// the content. Owned by the command for the length of its run.
#include <filesystem>
#include <optional>

#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "progress/StoreBinding.h"

namespace mamori {

struct GameSessionDef {
  EngineConfig engine;
  std::filesystem::path dataDir;
  std::optional<DateTime> now;  // unset: the system's clock
  bool debug = false;           // the debug tools also in a release build
  bool window = false;          // the window's ad card and share (see SetUpPlatformServices)
};

class GameSession {
 public:
  explicit GameSession(const GameSessionDef& def);
  // Every object goes while the store is still bound: their last writes reach this save.
  ~GameSession() { engine_.world().DestroyAll(); }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  Engine& engine() { return engine_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  std::filesystem::path dataDir_;
  Engine engine_;
  StoreBinding binding_;
};

}  // namespace mamori
