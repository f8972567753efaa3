#pragma once
// A 2D affine map (rotation, scale, shear and translation) as six floats:
// (x, y) -> (a x + c y + tx, b x + d y + ty). Skeleton bones and their
// drawing use it; a plain value.
#include <cmath>

#include <glm/vec2.hpp>

namespace mamori {

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Translate, then rotate (degrees, counter-clockwise with y up), then scale:
  // the local map of a bone or an attachment.
  static Affine2 Make(float x, float y, float degrees, float scaleX, float scaleY) {
    const float r = degrees * 0.017453292519943295f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
  }
  static Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine2 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }

  glm::vec2 operator()(glm::vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This map after `o`: (*this)(o(p)).
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float determinant() const { return a * d - b * c; }
  bool operator==(const Affine2&) const = default;
};

}  // namespace mamori
