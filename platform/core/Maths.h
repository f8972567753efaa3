#pragma once
// Sines, arc tangents, powers and the like that give the same bits on every
// compiler and C library: the simulation uses these instead of <cmath>'s,
// whose results differ in the last bit from one library (or CPU) to another.
// Built from + - * / and square roots only, evaluated in double in a fixed
// order, so a float result is within an ulp of the true value.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace mamori::maths {

float Sin(float radians);
float Cos(float radians);
void SinCos(float radians, float& sin, float& cos);
// Angle of (x, y) in [-pi, pi], signs of zero kept as the C library keeps them.
float Atan2(float y, float x);
float Asin(float x);
float Exp2(float x);
float Log2(float x);
float Pow(float base, float exponent);
// sqrt(x*x + y*y) without overflow or rounding in float.
float Hypot(float x, float y);
// a + t (b - a), exact at both ends and monotonic: the standard library's
// rule, written out so that no library's version of it decides.
float Lerp(float a, float b, float t);

// The turn by `radians` about the unit `axis`.
inline glm::quat AngleAxis(float radians, const glm::vec3& axis) {
  float s, c;
  SinCos(radians * 0.5f, s, c);
  return glm::quat(c, axis * s);
}

}  // namespace mamori::maths
