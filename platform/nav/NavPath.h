#pragma once
// A path over a navigation mesh as the corners an agent walks to, from its
// start to its end. A value returned by NavMesh::FindPath.
#include <glm/glm.hpp>
#include <vector>

namespace mamori {

struct NavPath {
  enum class Status { Complete, Partial, Invalid };
  // Partial: the destination cannot be reached; the path ends as near to it as the mesh allows.
  Status status = Status::Invalid;
  std::vector<glm::vec3> corners;

  float Length() const {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
  }
};

}  // namespace mamori
