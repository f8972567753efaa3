#include "presentation/mbTapEffect.h"

#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"

namespace mamori {

void mbTapEffect::Start() {
  started_ = true;
  GeneEffectCam();
}

void mbTapEffect::OnSceneLoaded(const std::string&) {
  // A component that came with the new scene builds its camera on its first frame.
  if (started_) GeneEffectCam();
}

void mbTapEffect::GeneEffectCam() {
  m_parCamera.Reset();
  m_tapEffects.clear();
  GameObject* root = engine().Instantiate(m_parCamera_Inspector);
  if (!root) return;  // the missing template is in the log
  m_parCamera = root->GetComponentInChildren<Camera>(true);
  std::vector<ParticleSystem*> systems;
  root->GetComponentsInChildren(systems, true);
  for (ParticleSystem* system : systems) m_tapEffects.emplace_back(system);
}

glm::vec3 mbTapEffect::EffectPoint(const Camera& camera, glm::vec2 screen) {
  // The forward direction is added to the screen point as it is, with its y
  // turned over because screen y grows downwards: for a camera looking along
  // +z (the effect camera) that is a depth of kEffectDistance under the finger.
  const glm::vec3 forward = camera.transform().forward();
  const glm::vec3 offset = kEffectDistance * glm::vec3(forward.x, -forward.y, forward.z);
  return camera.ScreenToWorldPoint(glm::vec3(screen, 0.0f) + offset);
}

void mbTapEffect::Update() {
  Pointer* pointer = engine().FindService<Pointer>();
  if (!pointer || !pointer->down()) return;
  Camera* camera = m_parCamera.Get();
  if (!camera) return;
  // A press in the bars beside the game's frame touches nothing, so it shows nothing.
  const glm::vec2 at = pointer->position();
  if (const Camera* main = Camera::main(engine()); main && !main->pixelRect().Contains(at.x, at.y)) return;
  const glm::vec3 point = EffectPoint(*camera, at);
  for (const Ref<ParticleSystem>& ref : m_tapEffects) {
    ParticleSystem* system = ref.Get();
    if (!system) continue;
    system->transform().SetPosition(point);
    system->Emit(1);
  }
}

}  // namespace mamori
