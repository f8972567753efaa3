/*
 * Keeps a renderer registered with the render system while it is enabled, and copies its object's
 * layer whenever that changes.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace mamori {

void Renderer::LayerChanged() { layer_ = gameObject().layer(); }

void Renderer::OnEnable() { engine().Service<RenderSystem>().Register(this); }

void Renderer::OnDisable() {
  // With no render system left there is nothing to unregister from.
  if (auto* rs = engine().FindService<RenderSystem>()) rs->Unregister(this);
}

}  // namespace mamori
