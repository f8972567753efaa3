/*
 * Checks which back action takes a press of the back key when several objects have one. The
 * fixture builds a screen, a panel and a dialog whose actions append their names to one shared
 * list, and Back() runs a single frame with the press in it. The tests show and hide objects,
 * press, and read the list to see who answered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "presentation/BackAction.h"
#include "tests/platform/ui/UiTestKit.h"

namespace mamori {
namespace {

using testing::UiFixture;
using testing::kStep;

// Three things that can be backed out of: a screen's way back, a panel and a
// dialog, each written down when its action runs.
struct BackActionTest : UiFixture {
  std::vector<std::string> backs;
  // The base fixture's constructor has already made the canvas, so Make can use root() in these
  // initialisers.
  GameObject* screen = Make("screen", BackAction::kScreen);
  GameObject* panel = Make("panel", BackAction::kPanel);
  GameObject* dialog = Make("dialog", BackAction::kDialog);

  GameObject* Make(const std::string& name, int layer) {
    GameObject* go = &ui::CreateRect(world, name, root(), RectDef::Stretch())->gameObject();
    // The name is captured by value because the action runs long after Make has returned.
    AddBackAction(*go, layer, [this, name] { backs.push_back(name); });
    return go;
  }
  void Back() {
    // BeginFrame comes before the press, as in the kit's other input helpers, and the tick then
    // handles both.
    pointer.BeginFrame();
    pointer.PressBack();
    engine.Tick(kStep);
  }
};

TEST_F(BackActionTest, APressGoesToTheShownOneOfTheHighestLayerOnly) {
  struct Case {
    bool panelShown, dialogShown;
    const char* taker;
  };
  for (const Case& c : {Case{true, true, "dialog"}, Case{true, false, "panel"}, Case{false, true, "dialog"},
                        Case{false, false, "screen"}}) {
    // The screen is never hidden here, so it takes the press when both others are off.
    panel->SetActive(c.panelShown);
    dialog->SetActive(c.dialogShown);
    backs.clear();
    Back();
    EXPECT_EQ(backs, std::vector<std::string>{c.taker});
    Frame();
    EXPECT_EQ(backs.size(), 1u) << "no press, nothing taken";
  }
}

TEST_F(BackActionTest, AmongEqualsTheOneShownLastTakesItAndOnePressIsTakenOnce) {
  Make("second panel", BackAction::kPanel);
  dialog->SetActive(false);
  panel->SetActive(false);
  panel->SetActive(true);  // shown again, after the second
  Back();
  EXPECT_EQ(backs, std::vector<std::string>{"panel"});

  // The dialog's action closes it; the panel below, later in the update
  // order, is the top then, and still waits for the next press.
  Make("late panel", BackAction::kPanel);
  dialog->GetComponent<BackAction>()->onBack = [this] {
    backs.push_back("dialog");
    dialog->SetActive(false);
  };
  dialog->SetActive(true);
  Frame();
  // Drops the "panel" entry left by the first half.
  backs.clear();
  Back();
  EXPECT_EQ(backs, std::vector<std::string>{"dialog"});
  Back();
  EXPECT_EQ(backs, (std::vector<std::string>{"dialog", "late panel"}));
}

TEST_F(BackActionTest, AButtonsActionClicksItOnlyWhileItCanBeClickedAndAnEmptyOneSwallowsThePress) {
  int clicks = 0;
  Button* close = ui::CreateButton(world, "Close", &dialog->transform(), RectDef::At({0.5f, 0.5f}, {0, 0}, {100, 100}));
  close->onClick.AddListener([&] { ++clicks; });
  // The dialog stays shown with an empty action, ready for the last press below.
  dialog->GetComponent<BackAction>()->onBack = {};
  GameObject* top = &ui::CreateRect(world, "Top", root(), RectDef::Stretch())->gameObject();
  AddBackAction(*top, BackAction::kTop, close);
  Back();
  EXPECT_EQ(clicks, 1);
  close->SetInteractable(false);
  Back();
  EXPECT_EQ(clicks, 1) << "a button that cannot be clicked is not clicked by the key either";
  EXPECT_TRUE(backs.empty()) << "and the press goes no lower";
  // With the top hidden, the dialog is the highest layer shown.
  top->SetActive(false);
  Back();
  EXPECT_TRUE(backs.empty()) << "an empty action takes the press and does nothing";
}

}  // namespace
}  // namespace mamori
