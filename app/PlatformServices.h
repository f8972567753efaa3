#pragma once
// Gives a run its platform services: the data folder, the ad service (the
// desktop's own ad in a window, the scripted one headless) and the share
// facility (the desktop outbox; the browser only from a window). Called by
// every subcommand that runs scenes, right after it makes the engine.
#include <filesystem>

namespace mamori {

class Engine;

void SetUpPlatformServices(Engine& engine, const std::filesystem::path& dataDir, bool window);

}  // namespace mamori
