#pragma once
// The field's layers. Placement looks at two of them: ground on
// DoNotFriendGene takes no friend, and a collider on FriendColider is a placed friend.
#include <cstdint>

namespace mamori {

enum class eLayers : int32_t {
  Default = 0,
  TransparentFX = 1,
  IgnoreRaycast = 2,
  empty1 = 3,
  Water = 4,
  UI = 5,
  empty2 = 6,
  empty3 = 7,
  DoNotFriendGene = 8,
  FriendGeneAvaible = 9,
  FriendColider = 10,
};

constexpr int LayerIndex(eLayers layer) { return static_cast<int>(layer); }
constexpr uint32_t LayerBit(eLayers layer) { return 1u << static_cast<uint32_t>(layer); }

}  // namespace mamori
