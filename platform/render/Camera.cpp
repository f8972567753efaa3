/*
 * Derives a camera's viewport and screen mapping afresh on each call from its transform, its
 * settings and the Screen service, so a resize or a move needs no notification. Point and ray
 * conversions share that one mapping. Enabling and disabling the component enters it in the render
 * system and takes it out.
 */
#include "platform/render/Camera.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace mamori {

Rect Camera::pixelRect() const {
  const Screen& screen = engine().Service<Screen>();
  // Keeps the viewport on the screen: x = 0.5 with w = 1 is cut to the right half, 960 pixels of
  // 1920.
  Rect unit = rect.Intersect(Rect{0, 0, 1, 1});
  float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  return {unit.x * w, unit.y * h, unit.w * w, unit.h * h};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  // A viewport without height would divide by zero, so it counts as square.
  return r.h > 0 ? r.w / r.h : 1.0f;
}

OrthoProjection Camera::projection() const {
  const Transform& t = transform();
  return OrthoProjection::Make(t.position(), t.rotation(), pixelRect(), orthographicSize);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const { return projection().WorldToScreen(world); }

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const { return projection().ScreenToWorld(screen); }

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  OrthoProjection p = projection();
  // Starts on the near plane, as nothing nearer is drawn.
  return Ray{p.ScreenToWorld({screen.x, screen.y, nearClipPlane}), p.forward};
}

Camera* Camera::main(Engine& engine) {
  std::vector<GameObject*> tagged;
  engine.world().FindAllWithTag("MainCamera", tagged);
  // Tagged objects without an active, enabled camera are passed over.
  for (GameObject* go : tagged)
    for (const auto& component : go->components())
      if (auto* c = dynamic_cast<Camera*>(component.get()); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

void Camera::OnEnable() { engine().Service<RenderSystem>().Register(this); }

void Camera::OnDisable() {
  // Without a render system there is nothing to leave, so null is accepted here.
  if (auto* rs = engine().FindService<RenderSystem>()) rs->Unregister(this);
}

}  // namespace mamori
