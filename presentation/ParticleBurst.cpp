/*
 * Emits count particles from each system found under its object, then schedules the whole object's
 * destruction after lifeSeconds.
 */
#include "presentation/ParticleBurst.h"

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace mamori {

void ParticleBurst::Start() {
  std::vector<ParticleSystem*> systems;
  gameObject().GetComponentsInChildren(systems);
  for (ParticleSystem* system : systems) system->Emit(count);
  engine().Destroy(&gameObject(), lifeSeconds);
}

}  // namespace mamori
