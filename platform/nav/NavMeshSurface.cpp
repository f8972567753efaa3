/*
 * Owns a mesh and lends the Navigation service a plain pointer to it while enabled, withdrawing
 * that pointer before the mesh is replaced.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/core/Engine.h"
#include "platform/nav/Navigation.h"

namespace mamori {

bool NavMeshSurface::Build(const NavMeshDef& def) {
  Result<std::unique_ptr<NavMesh>> built = NavMesh::Build(def);
  if (!built.ok()) {
    error_ = built.error();
    engine().log().Error("navmesh: " + error_);
    return false;
  }
  error_.clear();
  // The service lets go of the old mesh before it is freed.
  Navigation& nav = engine().Service<Navigation>();
  bool current = mesh_ && nav.mesh() == mesh_.get();
  if (current) nav.SetMesh(nullptr);
  mesh_ = std::move(built.value());
  // While disabled the new mesh is only kept; OnEnable hands it over later.
  if (isActiveAndEnabled()) nav.SetMesh(mesh_.get());
  return true;
}

void NavMeshSurface::OnEnable() {
  if (mesh_) engine().Service<Navigation>().SetMesh(mesh_.get());
}

void NavMeshSurface::OnDisable() {
  auto* nav = engine().FindService<Navigation>();
  // Another surface may have set its own mesh since; that one stays.
  if (nav && mesh_ && nav->mesh() == mesh_.get()) nav->SetMesh(nullptr);
}

}  // namespace mamori
