#pragma once
// The friend kinds' content: their parameter files (content/data/friends/),
// placed-friend templates ("Friend/Friend001" ..), thrown shots, beams and hit
// effects. Registered with the rest of the content.
#include <filesystem>
#include <memory>
#include <string>

#include "friends/eFriendID.h"

namespace mamori {

class Engine;
struct ParamFriend;

// How a placed friend looks: art drawn facing left (it is mirrored toward
// targets on the right), its size in world units.
struct FriendLook {
  std::string sprite;
  float size = 1;
  // The placed friend's body, its collider, in world units.
  float bodyRadius() const { return 0.45f * size; }
};
const FriendLook& FriendLookOf(eFriendID id);

inline constexpr const char* kFriendDataFolder = "data/friends";

// Registers the shot, beam and hit-effect templates, then loads each kind's
// file from `folder` into the engine's ParamFriendTable and registers its
// placed friend. A broken file, or one naming a missing template, is an error
// in the log naming the file and the field; that kind is left out, the others load.
void RegisterFriendContent(Engine& engine, const std::filesystem::path& folder);

// One kind's placed friend under its m_friendPrefab path; beams that the kind
// names reach as far as its attack radius.
void RegisterFriendTemplate(Engine& engine, std::shared_ptr<const ParamFriend> param, const FriendLook& look);

// Throws DataError naming `file` and the field for a template path the engine does not have.
void CheckFriendTemplates(Engine& engine, const ParamFriend& param, const std::filesystem::path& file);

}  // namespace mamori
