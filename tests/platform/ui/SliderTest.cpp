/*
 * Drives a horizontal slider with a simulated pointer and checks its value, its fill and handle,
 * and the notifications it sends. Pointer positions come from a helper that maps 0..1 onto the
 * handle's travel, so a press at t should give the value t in the default range. Each test gets a
 * fresh slider starting at 0, and a listener records every value it announces.
 */
#include <vector>

#include "platform/ui/Slider.h"
#include "tests/platform/ui/UiTestKit.h"

namespace mamori {
namespace {

using testing::UiFixture;

// 400x40 in the middle of the screen; the handle travels 780..1140.
struct SliderTest : UiFixture {
  Slider* slider = ui::CreateSlider(world, "Volume", root(), RectDef::At({0.5f, 0.5f}, {0, 0}, {400, 40}));
  std::vector<float> heard;
  SliderTest() {
    slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
  }
  // The travel is 360 px, 20 short of the slider's edge at either end; At(0.25f) is x = 780 + 90 =
  // 870.
  static glm::vec2 At(float t) { return {780 + 360 * t, 540}; }
};

TEST_F(SliderTest, PressAndDragSetTheValueAndMoveFillAndHandle) {
  Down(At(0.25f));
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  MoveTo(At(0.75f));
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMin().x, 0);
  EXPECT_NEAR(slider->handleRect->anchorMin().x, 0.75f, 1e-4f);
  EXPECT_NEAR(slider->handleRect->position().x, At(0.75f).x, 1e-2f);
  MoveTo({2000, 900});  // past the end, off the slider: still this drag
  Up({2000, 900});
  EXPECT_FLOAT_EQ(slider->value(), 1);
  // One each for the press and the two moves; the release at the same point adds none.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_FLOAT_EQ(heard.back(), 1);
}

// The 10 px between finger and handle centre is kept: at 1006 the centre is 996, and (996 - 780) /
// 360 = 0.6. Centring the handle on the finger would give about 0.63.
TEST_F(SliderTest, GrabbedHandleMovesByTheDragWithoutJumping) {
  slider->SetValue(0.5f);
  heard.clear();
  Down({970, 540});  // on the handle, 10 px right of its centre
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_TRUE(heard.empty());
  MoveTo({1006, 545});
  EXPECT_NEAR(slider->value(), 0.6f, 1e-4f);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
  slider->SetInteractable(false);
  Drag(At(0.2f), At(0.9f), 4);
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_TRUE(heard.empty());
  // A disabled slider still takes the press, so it does not fall through to whatever is behind.
  EXPECT_TRUE(pointer.consumedByUI);
}

TEST_F(SliderTest, RangeWholeNumbersAndDirection) {
  struct Case {
    float min, max;
    bool whole;
    Slider::Direction direction;
    float pressAt;
    float value;
  };
  const Case cases[] = {
      {0, 10, true, Slider::Direction::LeftToRight, 0.74f, 7},
      {0, 10, true, Slider::Direction::LeftToRight, 0.76f, 8},
      {-1, 1, false, Slider::Direction::LeftToRight, 0.25f, -0.5f},
      {0, 1, false, Slider::Direction::RightToLeft, 0.25f, 0.75f},
  };
  for (const Case& c : cases) {
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    slider->direction = c.direction;
    // Puts the handle back at the minimum end, so that the press lands on the track; a press on
    // the handle itself would keep the old value.
    slider->SetValueWithoutNotify(c.min);
    Tap(At(c.pressAt));
    EXPECT_NEAR(slider->value(), c.value, 1e-4f) << c.pressAt;
  }
  // Right to left: the fill grows from the right end.
  EXPECT_NEAR(slider->fillRect->anchorMin().x, 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 1);
}

// Only the first call is heard: 3 is clamped to 1, the second asks for the value already there,
// the third is silent, and the last again changes nothing.
TEST_F(SliderTest, SetValueClampsAndNotifiesOnlyRealChanges) {
  slider->SetValue(3);
  slider->SetValue(1);
  slider->SetValueWithoutNotify(0.5f);
  slider->SetValue(0.5f);
  EXPECT_EQ(heard, (std::vector<float>{1}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
}

}  // namespace
}  // namespace mamori
