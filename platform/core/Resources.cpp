#include "platform/core/Resources.h"

#include "platform/core/Engine.h"

namespace mamori {

void Resources::Register(const std::string& path, TemplateBuilder builder) { templates_[path] = std::move(builder); }

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  auto it = templates_.find(path);
  if (it == templates_.end()) {
    engine_.log().Error("no template at resource path \"" + path + "\"");
    return nullptr;
  }
  World::BuildScope scope(engine_.world());
  GameObject* root = it->second(engine_, parent);
  if (root) root->SetName(root->name() + "(Clone)");
  return root;
}

}  // namespace mamori
