/*
 * Simulates particles and draws those in view as quads square to the screen. Update passes the
 * frame's time to Simulate, which ages and moves the living particles and then emits new ones, so
 * a new particle is not aged in the step that made it. Prepare and Draw only read that state.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Maths.h"
#include "platform/core/Transform.h"

namespace mamori {

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? time().unscaledDeltaTime() : time().deltaTime()); }

void ParticleSystem::Play() {
  // Calling this while already playing keeps the fraction owed; a start after Stop drops it.
  if (!playing_) emitDebt_ = 0;
  playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

glm::vec3 ParticleSystem::RandomDirection() {
  Random& rng = engine().random();
  glm::vec3 axis = glm::length(direction) > 0 ? glm::normalize(direction) : glm::vec3(0, 1, 0);
  // Uniform over the cone's cap: cos(theta) uniform between cos(spread) and 1.
  float cosSpread = maths::Cos(glm::radians(std::clamp(spreadDegrees, 0.0f, 180.0f)));
  float cosTheta = rng.Range(cosSpread, 1.0f);
  float phi = rng.Range(0.0f, 6.2831853f);
  float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  // The helper must not be parallel to the axis, or the cross product would be zero and could not
  // be normalized.
  glm::vec3 helper = std::abs(axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  glm::vec3 u = glm::normalize(glm::cross(axis, helper));
  glm::vec3 v = glm::cross(axis, u);
  return axis * cosTheta + (u * maths::Cos(phi) + v * maths::Sin(phi)) * sinTheta;
}

void ParticleSystem::Emit(int count) {
  Random& rng = engine().random();
  glm::vec3 origin = transform().position();
  for (int i = 0; i < count && particles_.size() < maxParticles; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = RandomDirection() * rng.Range(speedMin, speedMax);
    p.lifetime = rng.Range(lifetimeMin, lifetimeMax);
    p.size = rng.Range(sizeMin, sizeMax);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  // Kept in emission order, so the newest draw on top.
  size_t w = 0;
  // Survivors are copied down in place; w never passes r, so no unread particle is overwritten.
  for (size_t r = 0; r < particles_.size(); ++r) {
    Particle p = particles_[r];
    p.age += seconds;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    particles_[w++] = p;
  }
  particles_.resize(w);
  if (playing_ && emissionRate > 0) {
    // Whole particles are emitted and the fraction is carried over: at rate 12, a step of 0.125 s
    // owes 1.5, emits 1 and keeps 0.5, so the next such step emits 2. Particles dropped at
    // maxParticles are not owed again.
    emitDebt_ += emissionRate * seconds;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
}

bool ParticleSystem::Prepare(const RenderView& view, float& sortDepth) {
  if (particles_.empty()) return false;
  sortDepth = view.projection.ScreenY(transform().position());
  return true;
}

void ParticleSystem::Draw(DrawList& list, const RenderView& view) {
  const OrthoProjection& proj = view.projection;
  for (const Particle& p : particles_) {
    // A lifetime of zero counts as fully aged, which avoids dividing by zero.
    float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    float half = 0.5f * p.size * (shrink ? 1 - t : 1) * proj.pixelsPerUnit;
    glm::vec3 s = proj.WorldToScreen(p.position);
    if (half <= 0 || !view.Overlaps(s.x - half, s.y - half, s.x + half, s.y + half)) continue;
    DrawCommand& c = list.Add(DrawKind::Quad);
    c.color = color;
    if (fadeOut) c.color.a *= 1 - t;
    c.corners = {glm::vec2{s.x - half, s.y - half}, glm::vec2{s.x + half, s.y - half},
                 glm::vec2{s.x + half, s.y + half}, glm::vec2{s.x - half, s.y + half}};
    c.image = sprite.image;
    c.uv = sprite.uv;
  }
}

}  // namespace mamori
