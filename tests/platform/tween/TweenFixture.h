#pragma once
// A headless engine with its tween system and helpers to make targets and
// step frames, shared by the tween tests.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <ostream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace glm {
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const vec4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
}  // namespace glm

namespace mamori {

struct TweenFixture : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  TweenSystem& tweens = engine.Service<TweenSystem>();

  GameObject* Make(const char* name = "target", Transform* parent = nullptr) {
    return engine.world().Create(name, parent);
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
};

// Position and scale as (x, y, z, 0), rotation as (x, y, z, w): one shape
// for tables that read any property.
inline glm::vec4 AsVec4(const glm::vec3& v) { return glm::vec4(v, 0); }
inline glm::vec4 AsVec4(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }

}  // namespace mamori
