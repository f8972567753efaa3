#pragma once
// How a kind's level raises its attack power: 1 + level / 10 times the base
// at every level but 1, which keeps the base exactly. A pure function.

namespace mamori {

// Level 1: `basePower` itself, unrounded. Any other level: base × 0.1 × level
// + base in double precision, narrowed to float, then rounded to two
// decimals with halves away from zero.
float LevelAtkPower(float basePower, int level);

}  // namespace mamori
