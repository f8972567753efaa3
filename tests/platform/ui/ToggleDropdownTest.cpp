/*
 * Checks a toggle and a dropdown through taps and through calls from code, watching both what is
 * shown and what listeners hear. A tap is a press frame and a release frame, so the control's
 * state can be read straight after it. The dropdown fixture also holds a probe that counts presses
 * the UI did not consume, which shows whether a tap leaked past the open list. Listeners record
 * into a vector, so a silent change is one that adds no entry.
 */
#include <string>
#include <vector>

#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiTestKit.h"

namespace mamori {
namespace {

using testing::FieldProbe;
using testing::UiFixture;

struct ToggleTest : UiFixture {
  Toggle* toggle = ui::CreateToggle(world, "Sound", root(), RectDef::At({0.5f, 0.5f}, {0, 0}, {300, 60}), "音");
  std::vector<bool> heard;
  ToggleTest() {
    toggle->onValueChanged.AddListener([this](bool on) { heard.push_back(on); });
  }
  // The mark is hidden by its state tint, so this reads that alpha and not the graphic's own
  // colour.
  float markAlpha() const { return toggle->graphic->stateTint().a; }
};

TEST_F(ToggleTest, ClickFlipsItAndShowsTheMarkOnlyWhenOn) {
  ASSERT_TRUE(toggle->isOn());
  Frame();
  EXPECT_FLOAT_EQ(markAlpha(), 1);
  Tap({840, 540});  // the box
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FLOAT_EQ(markAlpha(), 0);
  Tap({1000, 540});  // the label counts too
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

// The silent switch to off must still hide the mark. Of the three calls only the last both changes
// the state and notifies, hence a single true.
TEST_F(ToggleTest, CodeChangesNotifyOnlyWhenAsked) {
  toggle->SetIsOn(true);  // no change
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FLOAT_EQ(markAlpha(), 0);
  toggle->SetIsOn(true);
  EXPECT_EQ(heard, (std::vector<bool>{true}));
  toggle->SetInteractable(false);
  Tap({840, 540});
  EXPECT_TRUE(toggle->isOn());
}

struct DropdownTest : UiFixture {
  FieldProbe* field = world.Create("Field")->AddComponent<FieldProbe>();
  // 300x60 in the middle: 810..1110 x 510..570; rows of 60 open below it.
  Dropdown* dropdown = ui::CreateDropdown(world, "Level", root(), RectDef::At({0.5f, 0.5f}, {0, 0}, {300, 60}),
                                          {"かんたん", "ふつう", "むずかしい"});
  std::vector<int> heard;
  DropdownTest() {
    dropdown->onValueChanged.AddListener([this](int v) { heard.push_back(v); });
  }
  std::string caption() const { return dropdown->captionText->text; }
  // Centre of row i: the list starts at the dropdown's bottom edge, 570, so row 0 is centred on
  // 600 and row 2 on 720.
  static glm::vec2 Row(int i) { return {960, 600 + 60.0f * i}; }
};

TEST_F(DropdownTest, ClickOpensTheListAndChoosingClosesIt) {
  EXPECT_EQ(caption(), "かんたん");
  Tap({960, 540});
  ASSERT_TRUE(dropdown->isExpanded());
  Tap(Row(2));
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption(), "むずかしい");
  EXPECT_EQ(heard, (std::vector<int>{2}));

  Tap({960, 540});
  Tap(Row(2));  // the same again: closes, nothing new to hear
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(heard.size(), 1u);
  // One more frame before looking for the list object; isExpanded is already false by then.
  Frame();
  EXPECT_EQ(world.Find("Dropdown List"), nullptr);
  EXPECT_EQ(field->taps, 0);
}

// The closing tap is spent on the list, so the probe stays at 0; only the following tap counts.
TEST_F(DropdownTest, TapBesideTheOpenListClosesItWithoutReachingTheField) {
  Tap({960, 540});
  ASSERT_TRUE(dropdown->isExpanded());
  Tap({100, 100});
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(field->taps, 0);
  Tap({100, 100});  // closed now: the field's again
  EXPECT_EQ(field->taps, 1);
}

// Only 10 px remain below the dropdown. Four rows of 60 make a list 240 high, ending at the
// dropdown's top edge, 1010. Item 7 lies 420..480 down the full list, so it is in view only if the
// list has scrolled.
TEST_F(DropdownTest, ListOpensAboveWhenThereIsNoRoomBelowAndScrollsToTheChoice) {
  auto* rt = static_cast<RectTransform*>(&dropdown->transform());
  rt->SetAnchors({0.5f, 0}, {0.5f, 0});
  rt->SetPivot({0.5f, 0});
  rt->SetAnchoredPosition({0, 10});  // 810..1110 x 1010..1070
  dropdown->options.clear();
  for (int i = 0; i < 10; ++i) dropdown->options.push_back("ステージ " + std::to_string(i + 1));
  dropdown->maxVisibleItems = 4;
  // Must follow the refill: a value past the last option is clamped, so with the three original
  // options 7 would become 2.
  dropdown->SetValue(7);
  Tap({960, 1040});
  ASSERT_TRUE(dropdown->isExpanded());
  auto* list = static_cast<RectTransform*>(&dropdown->listObject()->transform());
  Rect listBox = list->screenBounds();
  EXPECT_NEAR(listBox.yMax(), 1010, 1e-2f);
  EXPECT_NEAR(listBox.h, 240, 1e-2f);
  // Row names join the zero-based index and the option's text, so index 7 goes with stage 8.
  GameObject* chosen = dropdown->listObject()->FindChild("Item 7: ステージ 8");
  ASSERT_NE(chosen, nullptr);
  Rect row = static_cast<RectTransform*>(&chosen->transform())->screenBounds();
  EXPECT_GE(row.y, listBox.y - 1e-2f);
  EXPECT_LE(row.yMax(), listBox.yMax() + 1e-2f);
  // Half a row down, inside the chosen row. The value was 7 already, so it is the closing that
  // proves the tap landed.
  Tap({row.x + 50, row.y + 30});
  EXPECT_EQ(dropdown->value(), 7);
  EXPECT_FALSE(dropdown->isExpanded());
}

TEST_F(DropdownTest, NotInteractableStaysClosed) {
  dropdown->SetInteractable(false);
  Tap({960, 540});
  EXPECT_FALSE(dropdown->isExpanded());
  // Being disabled blocks taps, not changes from code.
  dropdown->SetValue(9);  // clamped to the last option
  EXPECT_EQ(dropdown->value(), 2);
}

}  // namespace
}  // namespace mamori
