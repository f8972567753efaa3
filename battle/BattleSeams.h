#pragma once
// Where the friends and the bean economy plug into the battle: the friend
// placement controller recolours its buttons after a kill, and the bean bonus
// offer runs in the clear sequence. Both are components that derive from these.
#include "game/mbCustomMB.h"

namespace mamori {

class mbInGameManager;

// The friend placement controller (one per battle scene) derives from this.
class FriendButtonColorer : public mbCustomMB {
 public:
  // Shows which friends the cost on hand can buy.
  virtual void Update_FriendUiColor() = 0;
};

// The bean bonus offer, on the "InGameManager" object beside the controller.
class BeanBonusOffer : public mbCustomMB {
 public:
  // Called once per clear, after the results are saved; may open the bonus screen.
  virtual void OfferAfterClear(mbInGameManager& manager) = 0;
};

}  // namespace mamori
