#pragma once
// Answers every press of the primary pointer inside the main camera's frame
// with one particle from each particle system of its own effect camera,
// under the finger. The camera is
// made from a template on the first frame and after every scene load, so the
// component may sit on an object that survives loads.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "game/mbCustomMB.h"

namespace mamori {

class mbTapEffect : public mbCustomMB {
 public:
  std::vector<Ref<ParticleSystem>> m_tapEffects;
  // Resource path of the effect camera's template, particle systems beneath it.
  std::string m_parCamera_Inspector;
  Ref<Camera> m_parCamera;

  // How far in front of the effect camera a burst shows.
  static constexpr float kEffectDistance = 10;

  void Start() override;
  void Update() override;
  void OnSceneLoaded(const std::string& sceneName) override;

  // The world point under a screen point (pixels, y down), kEffectDistance
  // along the camera's forward direction.
  static glm::vec3 EffectPoint(const Camera& camera, glm::vec2 screen);

 private:
  void GeneEffectCam();
  bool started_ = false;
};

}  // namespace mamori
