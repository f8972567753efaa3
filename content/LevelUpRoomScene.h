#pragma once
// The level-up room's content: the scene "LevelUpRoom", its pop-up template
// "UI/LevelUpPopUp", the six picture templates "LevelUp/Chara_Friend001" ..
// (a kind's skeleton where content/data/skeletons/<kind>.json exists, its
// picture otherwise) and the kinds' lines (content/data/lines/levelup/).
#include <filesystem>
#include <string>

#include "friends/eFriendID.h"

namespace mamori {

class Engine;

inline constexpr const char* kLevelUpRoomScene = "LevelUpRoom";
inline constexpr const char* kLevelUpPopUpPath = "UI/LevelUpPopUp";
inline constexpr const char* kLevelUpLinesFolder = "data/lines/levelup";

std::string LevelUpCharaPath(eFriendID id);

// A broken line or skeleton file is an error in the log naming the file and
// the field; that kind then says nothing, or shows its picture.
void RegisterLevelUpRoom(Engine& engine, const std::filesystem::path& contentDir);

}  // namespace mamori
