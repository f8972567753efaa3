#pragma once
// Text standing in the world at its object's position (damage numbers, labels
// over characters), facing the camera. Sent to the backend as a text run.
// A component.
#include <string>

#include "platform/render/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"

namespace mamori {

class TextMesh : public Renderer {
 public:
  std::string text;             // UTF-8; '\n' breaks lines
  float fontSize = 0.5f;        // world units, times the object's lossy y scale
  Color color = Color::White();
  // Which point of the text block sits on the object's position; lines are
  // justified to the same side.
  TextAlign anchor = TextAlign::MiddleCenter;

 protected:
  bool Prepare(const RenderView& view, float& sortDepth) override;
  void Draw(DrawList& list, const RenderView& view) override;

 private:
  glm::vec2 boxMin_{0.0f};
  glm::vec2 boxSize_{0.0f};
  float pixelSize_ = 0;
};

}  // namespace mamori
