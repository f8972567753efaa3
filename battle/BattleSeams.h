#pragma once
// Where the friends and the bean economy plug into the battle: the friend
// placement controller recolours its buttons after a kill, and the clear
// sequence hands its beans to the bean bonus screen. Both derive from these.
#include "game/mbCustomMB.h"

namespace mamori {

class mbInGameManager;

// The friend placement controller (one per battle scene) derives from this.
class FriendButtonColorer : public mbCustomMB {
 public:
  // Shows which friends the cost on hand can buy.
  virtual void Update_FriendUiColor() = 0;
};

// The root component of the bean bonus screen that an S clear may open.
class BeanBonusScreen : public mbCustomMB {
 public:
  // The battle's beans, handed over right after the screen is made, before its first frame.
  virtual void ReceiveGetMame(int beans) = 0;
};

}  // namespace mamori
