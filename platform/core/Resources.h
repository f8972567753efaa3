#pragma once
// Object templates by resource path ("Effects/03_Smoke", "UI/Canvas_Loading"):
// each is a function that builds a hierarchy. Owned by the engine.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>

namespace mamori {

class Engine;
class GameObject;
class Transform;

// Builds the template's root (and everything below it) under `parent`.
using TemplateBuilder = std::function<GameObject*(Engine&, Transform* parent)>;

class Resources {
 public:
  explicit Resources(Engine& engine) : engine_(engine) {}

  void Register(const std::string& path, TemplateBuilder builder);
  bool Has(const std::string& path) const { return templates_.count(path) != 0; }

  // The root of a new copy, named after the template's root plus "(Clone)";
  // null (and an error in the log) when no template has that path. Awake and
  // OnEnable run after the whole copy is built.
  GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
  // Placed in the world before its Awake and OnEnable run, so that what it
  // carries (a navigation agent) starts where it stands.
  GameObject* Instantiate(const std::string& path, const glm::vec3& position,
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);

 private:
  struct Placement {
    glm::vec3 position;
    glm::quat rotation;
  };
  GameObject* Instantiate(const std::string& path, Transform* parent, const Placement* placement);

  Engine& engine_;
  std::map<std::string, TemplateBuilder> templates_;
};

}  // namespace mamori
