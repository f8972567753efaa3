/*
 * Sends simulated presses, moves and releases through the UI and checks who receives them. Buttons
 * from MakeButton append their name to clicks, and a probe in the world counts the taps that reach
 * the field, so reading both tells whether a press hit a button, was blocked by UI or fell
 * through. Pointer positions are screen pixels with y downwards, while button offsets are canvas
 * units with y upwards.
 */
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestKit.h"

namespace mamori {
namespace {

using testing::FieldProbe;
using testing::UiFixture;

struct PointerRoutingTest : UiFixture {
  std::vector<std::string> clicks;
  FieldProbe* field = world.Create("Field")->AddComponent<FieldProbe>();

  // The listener captures name by value because it runs after the parameter reference has ended.
  // Buttons in one test need different names to be told apart in clicks.
  Button* MakeButton(const std::string& name, Transform* parent, RectDef def) {
    Button* b = ui::CreateButton(world, name, parent, def);
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  static RectDef Centered(glm::vec2 size, glm::vec2 offset = {0, 0}) {
    return RectDef::At({0.5f, 0.5f}, offset, size);
  }
};

TEST_F(PointerRoutingTest, TopMostTargetTakesTheClick) {
  MakeButton("under", root(), Centered({400, 400}));
  MakeButton("over", root(), Centered({200, 200}));  // later sibling: drawn on top
  // "under" spans x 760..1160 and "over" 860..1060, so 960 lies on both and 1110 on "under" alone.
  Tap({960, 540});
  Tap({960 + 150, 540});  // outside "over", still on "under"
  EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));
  EXPECT_EQ(field->taps, 0);
}

TEST_F(PointerRoutingTest, HigherSortingOrderCanvasWinsAndOverlaysBeatCameraCanvases) {
  auto* camera = world.Create("Camera")->AddComponent<Camera>();
  Canvas* battle = ui::CreateCanvas(world, "Battle", 100);
  battle->renderMode = CanvasRenderMode::ScreenSpaceCamera;
  battle->worldCamera = camera;
  MakeButton("camera", &battle->transform(), Centered({600, 600}));
  Canvas* high = ui::CreateCanvas(world, "High", 10);
  MakeButton("high", &high->transform(), Centered({200, 200}));
  MakeButton("low", root(), Centered({400, 400}));  // the fixture's canvas, order 0, made later than none
  // The buttons reach 100, 200 and 300 to either side of x = 960, so taps at 960, 1110 and 1210
  // peel off one at a time. "camera" comes last despite its canvas's order of 100.
  Tap({960, 540});
  Tap({960 + 150, 540});
  Tap({960 + 250, 540});
  EXPECT_EQ(clicks, (std::vector<std::string>{"high", "low", "camera"}));

  high->sortingOrder = -5;
  Tap({960, 540});
  EXPECT_EQ(clicks.back(), "low");
  canvas->SetEnabled(false);  // a disabled canvas is neither drawn nor hit
  Tap({960, 540});
  EXPECT_EQ(clicks.back(), "high");
}

TEST_F(PointerRoutingTest, DisabledButtonTakesNoClickButKeepsThePressFromTheField) {
  Button* button = MakeButton("locked", root(), Centered({200, 200}));
  button->SetInteractable(false);
  Frame();
  EXPECT_EQ(button->GetComponent<Image>()->stateTint(), button->colors.disabled);
  // The UI takes this press without pressing the button, so neither clicks nor the field's taps
  // change.
  Down({960, 540});
  EXPECT_TRUE(pointer.consumedByUI);
  EXPECT_FALSE(button->isPressed());
  Up({960, 540});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(field->taps, 0);

  button->SetInteractable(true);
  Tap({960, 540});
  EXPECT_EQ(clicks, (std::vector<std::string>{"locked"}));
}

TEST_F(PointerRoutingTest, PressOverUiStaysConsumedUntilReleasedAndNeverReachesTheField) {
  MakeButton("b", root(), Centered({200, 200}));
  Down({960, 540});
  EXPECT_TRUE(pointer.consumedByUI);
  MoveTo({100, 100});  // dragged off the UI: still the same press
  EXPECT_TRUE(pointer.consumedByUI);
  Up({100, 100});
  EXPECT_TRUE(pointer.consumedByUI);  // the release frame still belongs to the UI
  Frame();
  EXPECT_FALSE(pointer.consumedByUI);
  EXPECT_EQ(field->taps, 0);

  Tap({100, 100});  // the field's own ground
  EXPECT_EQ(field->taps, 1);
  EXPECT_TRUE(clicks.empty());

  // A tap pressed and released within one frame is routed the same way.
  pointer.BeginFrame();
  // Press and release both come before the single Tick, so the click must not depend on a frame in
  // which the pointer is seen held down.
  pointer.Press({960, 540});
  pointer.Release({960, 540});
  engine.Tick(testing::kStep);
  EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));
  EXPECT_EQ(field->taps, 1);
}

TEST_F(PointerRoutingTest, ClickNeedsTheReleaseOverTheSameButton) {
  Button* a = MakeButton("a", root(), Centered({200, 200}, {-300, 0}));
  MakeButton("b", root(), Centered({200, 200}, {300, 0}));
  const glm::vec2 onA{660, 540}, onB{1260, 540}, nowhere{960, 900};

  Down(onA);
  EXPECT_TRUE(a->isPressed());
  EXPECT_EQ(a->GetComponent<Image>()->stateTint(), a->colors.pressed);
  MoveTo(onB);
  EXPECT_FALSE(a->isPressed());  // left: shown as not pressed
  Up(onB);
  EXPECT_TRUE(clicks.empty());

  Down(onA);
  MoveTo(nowhere);
  MoveTo(onA);  // came back before letting go
  Up(onA);
  EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));

  // This press began on no button, so releasing it over "a" adds no click and leaves the normal
  // tint, even with the pointer still there.
  Down(nowhere);
  Up(onA);
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(a->GetComponent<Image>()->stateTint(), a->colors.normal);
}

TEST_F(PointerRoutingTest, InactiveDisabledAndNonTargetGraphicsLetThePointerThrough) {
  MakeButton("under", root(), Centered({400, 400}));
  // Three more buttons lie over the centre of "under", each put out of reach by a different
  // switch: inactive object, disabled image, cleared raycastTarget. If one still took the press,
  // "under" would be missing from clicks.
  Button* hidden = MakeButton("hidden", root(), Centered({100, 100}));
  hidden->gameObject().SetActive(false);
  Button* imageOff = MakeButton("imageOff", root(), Centered({100, 100}));
  imageOff->GetComponent<Image>()->SetEnabled(false);
  Button* noTarget = MakeButton("noTarget", root(), Centered({100, 100}));
  noTarget->GetComponent<Image>()->raycastTarget = false;
  // A label over the button: text is not a target unless asked.
  ui::CreateText(world, "Label", root(), Centered({400, 400}), "開始");
  Tap({960, 540});
  EXPECT_EQ(clicks, (std::vector<std::string>{"under"}));
}

TEST_F(PointerRoutingTest, HitOnAChildGoesUpToItsButtonAndPlainPanelsOnlyBlock) {
  Button* button = MakeButton("parent", root(), Centered({400, 400}));
  ui::CreateImage(world, "Icon", &button->transform(), Centered({100, 100}));
  // An offset of -400 goes down the screen, so the panel is centred at y = 940. Its clear colour
  // does not stop it from taking presses.
  ui::CreateImage(world, "Panel", root(), Centered({300, 100}, {0, -400}), Color::Clear());
  Tap({960, 540});  // on the icon
  EXPECT_EQ(clicks, (std::vector<std::string>{"parent"}));
  Tap({960, 940});  // an invisible panel: no handler, but not the field's either
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(field->taps, 0);
  EXPECT_TRUE(engine.Service<EventSystem>().IsPointerOverUI({960, 940}));
}

TEST_F(PointerRoutingTest, MasksHideWhatTheyCutFromThePointer) {
  // A 400x400 window (760..1160 x 340..740) with a button half outside it.
  Image* window = ui::CreateImage(world, "Window", root(), Centered({400, 400}));
  window->raycastTarget = false;
  window->gameObject().AddComponent<Mask>();
  MakeButton("inside", &window->transform(), Centered({200, 200}, {0, 200}));  // 860..1060 x 240..440
  // The window's top edge at y = 340 runs through the button. The tap at 400 is below it and
  // clicks; the one at 300 is above it and falls through to the field.
  Tap({960, 400});
  Tap({960, 300});  // on the button's rectangle, but cut away by the mask
  EXPECT_EQ(clicks, (std::vector<std::string>{"inside"}));
  EXPECT_EQ(field->taps, 1);
}

TEST_F(PointerRoutingTest, CameraCanvasTakesThePointerOnlyInsideItsViewport) {
  SetScreen(2400, 1080);
  auto* camera = world.Create("Camera")->AddComponent<Camera>();
  // The viewport covers x 240..2160, which is 1920 wide, so the canvas scale is 1 and the button
  // reaches from 0 to 2400. A tap at x = 100 is on the button's rectangle but left of the
  // viewport.
  camera->rect = {0.1f, 0, 0.8f, 1};
  Canvas* battle = ui::CreateCanvas(world, "Battle");
  battle->renderMode = CanvasRenderMode::ScreenSpaceCamera;
  battle->worldCamera = camera;
  // Wider than the viewport: its ends hang over the bars.
  MakeButton("wide", &battle->transform(), Centered({2400, 100}));
  Tap({1200, 540});
  Tap({100, 540});  // on the bar
  EXPECT_EQ(clicks, (std::vector<std::string>{"wide"}));
  EXPECT_EQ(field->taps, 1);
}

TEST_F(PointerRoutingTest, DraggingAScrollViewCancelsTheButtonPressedInIt) {
  ScrollRect* scroll = ui::CreateScrollView(world, "List", root(), Centered({400, 400}), {400, 1200});
  scroll->inertia = false;
  // Anchored at the top of the content, the item fills the upper half of the view, y 340..540, so
  // both drags start on it. The first travels 6 pixels; the second travels 100 and scrolls
  // instead.
  Button* item = MakeButton("item", scroll->content.Get(), RectDef::At({0.5f, 1}, {0, 0}, {400, 200}));
  Drag({960, 400}, {960, 394}, 3);  // under the drag threshold: still a tap
  EXPECT_EQ(clicks, (std::vector<std::string>{"item"}));
  Drag({960, 400}, {960, 300}, 4);
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_FALSE(item->isPressed());
  EXPECT_GT(scroll->content->anchoredPosition().y, 0);
}

TEST_F(PointerRoutingTest, ButtonDestroyedByItsOwnClickIsSafe) {
  Button* button = MakeButton("close", root(), Centered({200, 200}));
  // The button is destroyed while its own click is being delivered. The later tap at the same
  // point must reach the field, so nothing of the button may stay behind to catch it.
  button->onClick.AddListener([this, button] { world.Destroy(&button->gameObject()); });
  Tap({960, 540});
  Frame();
  EXPECT_EQ(world.Find("close"), nullptr);
  Tap({960, 540});
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(field->taps, 1);
}

}  // namespace
}  // namespace mamori
