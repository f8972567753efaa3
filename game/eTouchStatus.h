#pragma once
// Which touches the friend UI (or the story player) takes now. A plain value type.
#include <cstdint>

namespace mamori {

enum class eTouchStatus : int32_t {
  FriendUI_Avaiable = 0,
  FriendSelectUI_Avaiable = 1,
  FriendOKUI_Avaiable = 2,
  ClearUI_Avaiable = 3,
  NowFadeIn = 4,
  Free = 5,
};

}  // namespace mamori
