#pragma once
// Where a UFO may fly on the screen: inside the field's view and clear of the
// HUD's panels along its top and bottom. The area is a band as wide as the
// view, so a straight flight between two of its points crosses no panel.
#include <span>

#include <glm/vec2.hpp>

#include "platform/render/Rect.h"

namespace mamori {

// The view, the margin in from its edges, less the rows its panels take: a
// panel in the view's upper half brings the top down below it, one in the
// lower half the bottom up above it, the margin away. Panels outside the view
// take nothing.
Rect UfoFlightArea(const Rect& view, std::span<const Rect> panels, float margin);

// The point nearest `at` for which the box from at + lo to at + hi lies in the
// area; a box larger than the area along an axis is centred on it there.
glm::vec2 KeepBoxInside(glm::vec2 at, glm::vec2 lo, glm::vec2 hi, const Rect& area);

}  // namespace mamori
