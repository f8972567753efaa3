#include "platform/render/Projection.h"

#include <cmath>

namespace mamori {

OrthoProjection OrthoProjection::Make(const glm::vec3& position, const glm::quat& rotation, const Rect& viewport,
                                      float orthographicSize) {
  OrthoProjection p;
  // A rotation built up by many tweens drifts off unit length; the axes must stay orthonormal
  // for the two directions of the mapping to be inverses.
  glm::quat q = glm::normalize(rotation);
  p.origin = position;
  p.right = q * glm::vec3(1, 0, 0);
  p.up = q * glm::vec3(0, 1, 0);
  p.forward = q * glm::vec3(0, 0, 1);
  p.center = {viewport.x + viewport.w * 0.5f, viewport.y + viewport.h * 0.5f};
  float ppu = viewport.h / (2.0f * orthographicSize);
  p.pixelsPerUnit = (std::isfinite(ppu) && ppu > 0) ? ppu : 1.0f;
  return p;
}

}  // namespace mamori
