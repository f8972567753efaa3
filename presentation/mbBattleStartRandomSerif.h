#pragma once
// A friend's line on the battle's start screen, drawn at random from its list
// when the screen first shows. On the start overlay.
#include "presentation/RandomSerif.h"

namespace mamori {

class mbBattleStartRandomSerif : public RandomSerif {};

}  // namespace mamori
