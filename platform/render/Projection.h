#pragma once
// The orthographic mapping between world points and screen pixels for one
// camera pose and viewport. A pure value; cameras make one per frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Rect.h"

namespace mamori {

struct OrthoProjection {
  glm::vec3 origin{0.0f};
  // The camera's axes in world space: screen right, screen up, view direction.
  glm::vec3 right{1, 0, 0};
  glm::vec3 up{0, 1, 0};
  glm::vec3 forward{0, 0, 1};
  glm::vec2 center{0.0f};     // the viewport's centre in screen pixels
  float pixelsPerUnit = 1;

  // `orthographicSize` is half the viewport's height in world units. A
  // degenerate viewport or size maps one world unit to one pixel rather than
  // dividing by zero.
  static OrthoProjection Make(const glm::vec3& position, const glm::quat& rotation, const Rect& viewport,
                              float orthographicSize);

  // Screen pixels, y down; z is the distance in front of the camera.
  glm::vec3 WorldToScreen(const glm::vec3& world) const {
    glm::vec3 d = world - origin;
    return {center.x + glm::dot(d, right) * pixelsPerUnit, center.y - glm::dot(d, up) * pixelsPerUnit,
            glm::dot(d, forward)};
  }
  // The same without the distance, for what is only placed on the screen.
  glm::vec2 WorldToScreen2D(const glm::vec3& world) const {
    glm::vec3 d = world - origin;
    return {center.x + glm::dot(d, right) * pixelsPerUnit, center.y - glm::dot(d, up) * pixelsPerUnit};
  }
  float ScreenY(const glm::vec3& world) const { return center.y - glm::dot(world - origin, up) * pixelsPerUnit; }
  glm::vec3 ScreenToWorld(const glm::vec3& screen) const {
    float x = (screen.x - center.x) / pixelsPerUnit;
    float y = (center.y - screen.y) / pixelsPerUnit;
    return origin + right * x + up * y + forward * screen.z;
  }
};

}  // namespace mamori
