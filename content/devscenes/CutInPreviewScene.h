#pragma once
// Developer scenes to look at the skills' cut-ins: "Gallery_CutIn_Friend001"
// .. is "Stage_01" with that kind's cut-in over it from about 2.2 seconds on,
// to picture with `mamori screenshot`.
#include <filesystem>
#include <string>

#include "friends/eFriendID.h"

namespace mamori {

class Engine;

inline constexpr const char* kCutInPreviewPrefix = "Gallery_CutIn_";
std::string CutInPreviewScene(eFriendID id);

// Registers the six scenes, built from the content folder's first stage.
void RegisterCutInPreviewScenes(Engine& engine, const std::filesystem::path& contentDir);

}  // namespace mamori
