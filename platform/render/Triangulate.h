#pragma once
// Splits a simple polygon (convex or not, either winding) into triangles by
// ear clipping. A pure function; mesh renderers cache its result.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace mamori {

// Indices into `polygon`, three per triangle, each triangle counter-clockwise
// in the polygon's own x-y axes. A polygon with fewer than three corners, or
// one that crosses itself so that no ear is left, gives what was found so far.
std::vector<std::array<uint32_t, 3>> Triangulate(const std::vector<glm::vec2>& polygon);

}  // namespace mamori
