/*
 * Checks the list that ShownGraphics builds from the running engine: its order, the component that
 * would get a press on each graphic, and the visible part of each rectangle. One test compares the
 * handlers with what the EventSystem answers for points on the same graphics, so that the list and
 * real presses agree. The other cuts rectangles by a scroll view and by a camera viewport. Both
 * run a frame after building the scene and before taking the list.
 */
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/ShownGraphics.h"
#include "tests/platform/ui/UiTestKit.h"

namespace mamori {
namespace {

using testing::UiFixture;

struct ShownGraphicsTest : UiFixture {
  static RectDef Centered(glm::vec2 size, glm::vec2 offset = {0, 0}) { return RectDef::At({0.5f, 0.5f}, offset, size); }
  static std::vector<std::string> Names(const std::vector<ShownGraphic>& shown) {
    std::vector<std::string> out;
    for (const ShownGraphic& g : shown) out.push_back(g.graphic->gameObject().name());
    return out;
  }
  // The result points into the vector passed in, so that vector must outlive it. Returns null when
  // no graphic has the name, and the first match when several do.
  static const ShownGraphic* Named(const std::vector<ShownGraphic>& shown, const std::string& name) {
    for (const ShownGraphic& g : shown)
      if (g.graphic->gameObject().name() == name) return &g;
    return nullptr;
  }
};

// The order is the event system's: the higher canvas first, and within a
// canvas the later drawn first; a label inside a button sends its taps to
// the button, a bare image keeps them, a picture is no target at all.
TEST_F(ShownGraphicsTest, ListsWhatThePointerMeetsTopMostFirstWithWhereATapGoes) {
  Button* under = ui::CreateButton(world, "Under", root(), Centered({400, 200}), "label");
  under->gameObject().FindChild("Text")->GetComponent<Text>()->raycastTarget = true;
  Canvas* high = ui::CreateCanvas(world, "High", 10);
  ui::CreateImage(world, "Blocker", &high->transform(), Centered({100, 100}, {300, 0}));
  // Made after Blocker, so it is drawn later and listed before it. Clearing raycastTarget does not
  // take it off the list.
  ui::CreateImage(world, "Picture", &high->transform(), Centered({100, 100}))->raycastTarget = false;
  Frame();

  const std::vector<ShownGraphic> shown = ShownGraphics(engine);
  EXPECT_EQ(Names(shown), (std::vector<std::string>{"Picture", "Blocker", "Text", "Under"}));
  ASSERT_EQ(shown.size(), 4u);
  // Null has two meanings here: Picture lets a press through to what lies below, while Blocker
  // keeps it but has no handler.
  EXPECT_EQ(shown[0].pressHandler, nullptr);
  EXPECT_EQ(shown[1].pressHandler, nullptr);
  EXPECT_EQ(shown[2].pressHandler, static_cast<Component*>(under));
  EXPECT_EQ(shown[3].pressHandler, static_cast<Component*>(under));
  EXPECT_EQ(shown[3].rect, (Rect{760, 440, 400, 200}));
  EXPECT_EQ(shown[1].rect, (Rect{1210, 490, 100, 100}));
  EXPECT_EQ(shown[1].viewport, (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(shown[0].canvas, high);
  EXPECT_EQ(shown[3].canvas, canvas);

  // The same answers as a press would get.
  EventSystem& events = engine.Service<EventSystem>();
  EXPECT_EQ(events.PressHandlerAt({960, 540}), static_cast<Component*>(under)) << "the picture lets it through";
  EXPECT_EQ(events.PressHandlerAt({1260, 540}), nullptr) << "the blocker keeps it";
  EXPECT_EQ(events.PressHandlerAt({100, 100}), nullptr);
}

// What is cut away cannot be touched: a scroll view's mask cuts its content,
// a camera canvas stops at its camera's viewport (bars beside a wider screen).
TEST_F(ShownGraphicsTest, RectanglesStopAtMasksAndAtTheCameraViewport) {
  ScrollRect* list = ui::CreateScrollView(world, "List", root(), Centered({400, 400}), {400, 1200}, false, true);
  // The item covers 300 to 500 units below the content's top and the view shows the first 400, so
  // 100 units remain. "Hidden" starts at 900, well past the view.
  ui::CreateButton(world, "HalfShown", list->content.Get(), RectDef::At({0.5f, 1}, {0, -300}, {300, 200}));
  ui::CreateButton(world, "Hidden", list->content.Get(), RectDef::At({0.5f, 1}, {0, -900}, {300, 200}));

  SetScreen(2520, 1080);
  auto* camera = world.Create("Camera")->AddComponent<Camera>();
  // The viewport is x 300..2220, exactly 1920 wide, so the framed canvas has scale 1. The button
  // starts 50 units left of it, at 250, and loses those 50 of its 200 pixels.
  camera->rect = {300.0f / 2520, 0, 1920.0f / 2520, 1};
  Canvas* framed = ui::CreateCanvas(world, "Framed", 5);
  framed->renderMode = CanvasRenderMode::ScreenSpaceCamera;
  framed->worldCamera = camera;
  ui::CreateButton(world, "OverTheEdge", &framed->transform(), RectDef::At({0, 0.5f}, {-50, 0}, {200, 100}));
  Frame();

  const std::vector<ShownGraphic> shown = ShownGraphics(engine);
  const ShownGraphic* edge = Named(shown, "OverTheEdge");
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->viewport, (Rect{300, 0, 1920, 1080}));
  EXPECT_EQ(edge->rect, (Rect{300, 490, 150, 100})) << "the part in the bar is cut";

  const ShownGraphic* half = Named(shown, "HalfShown");
  ASSERT_NE(half, nullptr);
  // The list is on the fixture's overlay canvas, which scales with the full 2520 pixel screen. Its
  // bounds and scale are therefore read back instead of being written as fixed pixels.
  const Rect view = dynamic_cast<RectTransform&>(list->transform()).screenBounds();
  EXPECT_FLOAT_EQ(half->rect.yMax(), view.yMax()) << "cut at the list's bottom edge";
  EXPECT_NEAR(half->rect.h, 100 * canvas->scaleFactor(), 0.01f) << "half of it is in the list";
  const ShownGraphic* hidden = Named(shown, "Hidden");
  // A graphic that is cut away entirely may be left out of the list or be listed with an empty
  // rectangle; both are accepted.
  EXPECT_TRUE(!hidden || hidden->rect.w <= 0 || hidden->rect.h <= 0) << "scrolled out of sight";
}

}  // namespace
}  // namespace mamori
