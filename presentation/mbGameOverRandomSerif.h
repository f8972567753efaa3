#pragma once
// A friend's line on the game-over screen, drawn at random from its list when
// the screen first shows. On the game-over scene.
#include "presentation/RandomSerif.h"

namespace mamori {

class mbGameOverRandomSerif : public RandomSerif {};

}  // namespace mamori
