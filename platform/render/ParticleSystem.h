#pragma once
// Short-lived quads thrown out from the object's position (smoke, sparks, hit
// flashes): each flies with its own velocity, fades and may shrink until its
// lifetime is over. Stepped in game time (or real time, for effects that
// answer the player's finger, which a pause must not freeze); draws come from the engine's random
// source, so a seed replays the same particles. A component.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace mamori {

class ParticleSystem : public Renderer {
 public:
  struct Particle {
    glm::vec3 position{0.0f};  // world space: moving the object later leaves it behind
    glm::vec3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;  // world units at birth
  };

  Sprite sprite;  // an empty image draws plain quads
  Color color = Color::White();
  float lifetimeMin = 1, lifetimeMax = 1;  // seconds of game time
  float speedMin = 1, speedMax = 1;        // world units per second
  glm::vec3 direction{0, 1, 0};            // axis of the emission cone
  float spreadDegrees = 180;               // the cone's half-angle; 180 throws every way
  float sizeMin = 0.2f, sizeMax = 0.2f;    // world units
  glm::vec3 gravity{0.0f};                 // world units per second squared
  bool fadeOut = true;                     // alpha falls linearly to 0 over a lifetime
  bool shrink = false;                     // size falls linearly to 0 over a lifetime
  float emissionRate = 0;                  // particles per second while playing
  bool playOnAwake = false;
  size_t maxParticles = 1000;              // Emit past this drops the extra ones
  bool useUnscaledTime = false;            // steps by real time: on through a pause or a cut-in

  // Emits now, at the object's current world position.
  void Emit(int count);
  // Continuous emission at emissionRate; Stop lets the living particles finish.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  void Clear() { particles_.clear(); }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Ages, moves and removes particles, then emits what the rate owes.
  void Simulate(float seconds);

  void Awake() override;
  void Update() override;

 protected:
  bool Prepare(const RenderView& view, float& sortDepth) override;
  void Draw(DrawList& list, const RenderView& view) override;

 private:
  glm::vec3 RandomDirection();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitDebt_ = 0;  // fractional particles owed by the rate
};

}  // namespace mamori
