#include "app/GameSession.h"

#include "app/NowOption.h"
#include "app/PlatformServices.h"
#include "content/Content.h"
#include "debug/DebugSwitch.h"

namespace mamori {
namespace {

constexpr double kFixedStep = 1.0 / 60.0;

}  // namespace

GameSession::GameSession(const GameSessionDef& def)
    : dataDir_(def.dataDir), engine_(def.engine), binding_(SaveFileIn(def.dataDir), &engine_.log(), &engine_.clock()) {
  // Every step is 1/60 s, in the window too, so the clock keeps pace with the game.
  if (def.now) StartClockAt(engine_, *def.now, kFixedStep);
  if (def.debug) engine_.Service<DebugSwitch>().enabled = true;
  SetUpPlatformServices(engine_, def.dataDir, def.window);
  RegisterContent(engine_);
}

}  // namespace mamori
