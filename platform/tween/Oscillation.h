#pragma once
// The shapes behind punches and shakes: pure functions of progress t in [0,1]
// that start and end at zero, so the target comes back to where it was.
#include <cstdint>
#include <glm/vec3.hpp>

namespace mamori::tween {

// A decaying swing: first towards the punch (positive), `vibrato` half-swings
// in all; `elasticity` in [0,1] scales the swings back past the start.
float PunchFactor(float t, int vibrato, float elasticity);

// A decaying jitter in [-1,1] per axis through `vibrato` fixed random points,
// picked by `seed` alone, so the same shake looks the same at any frame rate.
glm::vec3 ShakeOffset(uint32_t seed, float t, int vibrato);

}  // namespace mamori::tween
