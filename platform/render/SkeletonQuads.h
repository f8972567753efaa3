#pragma once
// A skeleton's pose as screen quads: one per slot that shows an attachment,
// in slot order (back to front), each the attachment's picture carried by its
// bone. Shared by the world and the UI skeleton components.
#include <array>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Affine2.h"
#include "platform/render/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/Rect.h"
#include "platform/render/SkeletonPose.h"

namespace mamori {

struct SkeletonQuad {
  const SkeletonAttachment* attachment = nullptr;
  std::array<glm::vec2, 4> corners{};  // the picture's top-left, top-right, bottom-right, bottom-left
  Color color;                         // slot colour times the tint
};

// Fills `out` with the pose's quads, mapped from skeleton space to screen
// pixels by `toScreen` (a mirrored map mirrors the pictures with them).
// Slots with nothing to show or no opacity give none. Returns the quads'
// screen box (empty when there are none).
Rect BuildSkeletonQuads(const SkeletonPose& pose, const Affine2& toScreen, Color tint, std::vector<SkeletonQuad>& out);

// One textured quad command per quad, clipped to `clip` when given.
void AddSkeletonQuads(std::span<const SkeletonQuad> quads, DrawList& list, const Rect* clip = nullptr);

}  // namespace mamori
