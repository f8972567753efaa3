#pragma once
// One row of the friend count UI: the kind's placed count and the limit.
// Authored on the battle screen; the labels belong to the screen.
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace mamori {

struct cFriendCountUI {
  Ref<Text> m_nowCountText;
  Ref<Text> m_maxCountText;
};

}  // namespace mamori
