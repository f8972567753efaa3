#pragma once
// A headless engine with a screen, a canvas and a pointer driven frame by
// frame, shared by the UI tests.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

namespace mamori::testing {

constexpr double kStep = 1.0 / 60;

// What the field would do with the pointer: count presses the UI left alone.
class FieldProbe : public Component {
 public:
  int taps = 0;
  void Update() override {
    const Pointer& p = engine().Service<Pointer>();
    if (p.down() && !p.consumedByUI) ++taps;
  }
};

struct UiFixture : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  World& world = engine.world();
  Pointer& pointer = engine.Service<Pointer>();
  Canvas* canvas = nullptr;

  UiFixture() {
    SetScreen(1920, 1080);
    canvas = ui::CreateCanvas(world, "Canvas");
  }
  void SetScreen(int w, int h) {
    Screen& s = engine.Service<Screen>();
    s.width = w;
    s.height = h;
  }
  Transform* root() const { return &canvas->transform(); }

  void Frame() {
    pointer.BeginFrame();
    engine.Tick(kStep);
  }
  void Down(glm::vec2 p) {
    pointer.BeginFrame();
    pointer.Press(p);
    engine.Tick(kStep);
  }
  void MoveTo(glm::vec2 p) {
    pointer.BeginFrame();
    pointer.Move(p);
    engine.Tick(kStep);
  }
  void Up(glm::vec2 p) {
    pointer.BeginFrame();
    pointer.Release(p);
    engine.Tick(kStep);
  }
  void Tap(glm::vec2 p) {
    Down(p);
    Up(p);
  }
  // Press, `steps` frames of even movement, release where it ended.
  void Drag(glm::vec2 from, glm::vec2 to, int steps) {
    Down(from);
    for (int i = 1; i <= steps; ++i) MoveTo(glm::mix(from, to, static_cast<float>(i) / steps));
    Up(to);
  }
};

}  // namespace mamori::testing
