/*
 * Has the canvases refreshed, then walks them from the top-most down and records each graphic that
 * has a rectangle, cut to the viewport and any mask. Each walk appends its graphics to one shared
 * list, and that canvas's stretch is then reversed in place. Without a CanvasSystem the list is
 * empty.
 */
#include "platform/ui/ShownGraphics.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace mamori {

std::vector<ShownGraphic> ShownGraphics(Engine& engine) {
  std::vector<ShownGraphic> out;
  auto* system = engine.FindService<CanvasSystem>();
  if (!system) return out;
  system->RefreshAll();
  std::vector<Canvas*> canvases;
  system->TopFirst(canvases);
  for (Canvas* canvas : canvases) {
    // Start of this canvas's stretch: with 3 entries already in and 2 added, only entries 3 and 4
    // swap.
    const size_t first = out.size();
    canvas->Walk([&](Graphic& g, bool clipped, const Rect& clip, bool drawn) {
      const RectTransform* rt = g.rectTransform();
      if (!rt) return;
      ShownGraphic shown;
      shown.graphic = &g;
      shown.canvas = canvas;
      shown.viewport = canvas->pixelRect();
      shown.rect = rt->screenBounds().Intersect(shown.viewport);
      if (clipped) shown.rect = shown.rect.Intersect(clip);
      shown.drawn = drawn;
      if (g.raycastTarget) shown.pressHandler = EventSystem::PressHandlerOf(&g.gameObject());
      out.push_back(shown);
    });
    // Later in drawing order lies on top.
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  }
  return out;
}

}  // namespace mamori
