#pragma once
// The navigation mesh of a scene: the battle builder puts one on a scene
// object and builds it from the stage's field; while enabled its mesh is the
// one the engine's agents walk. Owned by its GameObject, so the mesh ends
// with the scene.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/nav/NavMesh.h"

namespace mamori {

class NavMeshSurface : public Component {
 public:
  // Builds (or rebuilds) the mesh. On failure the error, naming the def's
  // source, goes to the engine log and error(); the old mesh, if any, stays.
  bool Build(const NavMeshDef& def);

  const NavMesh* mesh() const { return mesh_.get(); }
  const std::string& error() const { return error_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<NavMesh> mesh_;
  std::string error_;
};

}  // namespace mamori
