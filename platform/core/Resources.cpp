/*
 * Keeps template builders by path and runs them to make copies; both public forms of Instantiate
 * end in the private one, where a null placement leaves the root where its builder put it.
 */
#include "platform/core/Resources.h"

#include "platform/core/Engine.h"

namespace mamori {

// Registering a path again replaces its builder; copies already made are not touched.
void Resources::Register(const std::string& path, TemplateBuilder builder) { templates_[path] = std::move(builder); }

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  return Instantiate(path, parent, nullptr);
}

GameObject* Resources::Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent) {
  const Placement placement{position, rotation};
  return Instantiate(path, parent, &placement);
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent, const Placement* placement) {
  auto it = templates_.find(path);
  if (it == templates_.end()) {
    engine_.log().Error("no template at resource path \"" + path + "\"");
    return nullptr;
  }
  // The scope covers naming and placement as well as building, because Awake and OnEnable must
  // find the root already in place.
  World::BuildScope scope(engine_.world());
  GameObject* root = it->second(engine_, parent);
  if (!root) return nullptr;
  root->SetName(root->name() + "(Clone)");
  if (placement) {
    root->transform().SetPosition(placement->position);
    root->transform().SetRotation(placement->rotation);
  }
  return root;
}

}  // namespace mamori
