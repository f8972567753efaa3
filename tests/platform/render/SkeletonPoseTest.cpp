/*
 * Poses a small fixture skeleton and checks the numbers that come out. SkeletonState holds the
 * chosen skin, animation and clock, and its pose() gives bone transforms, slot colours and
 * attachments, which the tests read after each change. Advance takes a time step, not an absolute
 * time, so the checks within a test depend on the steps before them. Calls that take a name return
 * an empty string on success and a message otherwise. The last test samples a timeline directly,
 * without a state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SkeletonFixture.h"
#include "platform/render/SkeletonState.h"

namespace mamori {
namespace {

// These index world() and locals() directly, so they must match the order of the bones in the
// fixture skeleton.
constexpr int kRoot = 0, kArm = 1, kHand = 2;
// Slots are numbered apart from bones: index 1 is the arm among the bones but the hand's slot
// here. They index slotColors() and are passed to AttachmentOf.
constexpr int kBody = 0, kHandSlot = 1, kEyes = 2;

void ExpectNear(glm::vec2 got, glm::vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

struct SkeletonPoseTest : ::testing::Test {
  // Declared before state because members are initialized in this order and state is built from
  // data. Each test gets a new fixture object, so no skin or animation carries over.
  std::shared_ptr<const SkeletonData> data = test::FixtureSkeleton();
  SkeletonState state{data};
};

// A point in a bone's own space goes through that bone's scale, rotation and offset and then
// through its parents'. The hand's {1, 0} doubles to 2, adds to the hand's offset of 5 to lie 7
// along the arm, and the arm's quarter turn and its place at x = 10 make that {10, 7}. The hand's
// {0, 1} lands at {9, 5} because a quarter turn sends the y axis to the left.
TEST_F(SkeletonPoseTest, BonesCarryTheirChildrenThroughTheHierarchy) {
  const auto world = state.pose().world();
  struct Case {
    int bone;
    glm::vec2 local, world;
  };
  const Case cases[] = {
      {kRoot, {3, 4}, {3, 4}},
      {kArm, {0, 0}, {10, 0}},
      {kArm, {1, 0}, {10, 1}},    // turned a quarter: along the arm is up
      {kHand, {0, 0}, {10, 5}},   // 5 along the arm
      {kHand, {1, 0}, {10, 7}},   // the hand's own scale doubles its length
      {kHand, {0, 1}, {9, 5}},
  };
  for (const Case& c : cases)
    ExpectNear(world[c.bone](c.local), c.world, "bone " + std::to_string(c.bone) + " point " +
                                                    std::to_string(c.local.x) + "," + std::to_string(c.local.y));
}

// The expected values fit a loop of 2 s. At 1.75 s the arm is three quarters of the way back from
// 90 extra degrees to none, so 90 + 22.5 = 112.5, and the eyes' alpha has fallen from 0.5 to
// 0.125.
TEST_F(SkeletonPoseTest, KeysBlendLinearlyHoldWhenSteppedAndLoopingWraps) {
  ASSERT_EQ(state.SetAnimation("wave"), "");
  struct Case {
    double time;
    float armRotation;  // setup 90 plus the key
    float handX;        // setup 5 plus the stepped key
    float eyesAlpha;
    bool eyesShown;
  };
  const Case cases[] = {
      {0, 90, 5, 1, true},
      {0.5, 135, 5, 0.75f, true},    // halfway to the second rotate key; the step still holds
      {1, 180, 8, 0.5f, true},       // on the second keys
      {1.75, 112.5f, 8, 0.125f, false},  // past the attachment key that hides the eyes
      {2.5, 135, 5, 0.75f, true},    // wrapped: as at 0.5
      {5, 180, 8, 0.5f, true},       // twice round: as at 1
  };
  // The time already played. One state runs through all the cases, so their times must not
  // decrease.
  double done = 0;
  for (const Case& c : cases) {
    state.Advance(static_cast<float>(c.time - done));
    done = c.time;
    const SkeletonPose& pose = state.pose();
    const std::string at = "at " + std::to_string(c.time) + " s";
    EXPECT_NEAR(pose.locals()[kArm].rotation, c.armRotation, 1e-3f) << at;
    EXPECT_NEAR(pose.locals()[kHand].x, c.handX, 1e-5f) << at;
    EXPECT_NEAR(pose.slotColors()[kEyes].a, c.eyesAlpha, 1e-5f) << at;
    // A hidden slot has no attachment at all, which differs from one faded to alpha 0.
    EXPECT_EQ(pose.AttachmentOf(kEyes) != nullptr, c.eyesShown) << at;
  }
  // At 1 s the arm points left: the hand, 8 along it, is left of the origin.
  ExpectNear(state.pose().world()[kHand]({0, 0}), {2, 0}, "hand at 5 s");
  EXPECT_FALSE(state.finished()) << "a looping animation never ends";
}

// Halfway through its one second the animation has turned the arm from 90 to 45 degrees. The
// second step would reach 5 s, but the time stops at 1 and the last keys stay in force.
TEST_F(SkeletonPoseTest, AnAnimationThatDoesNotLoopHoldsItsEnd) {
  ASSERT_EQ(state.SetAnimation("drop"), "");
  state.Advance(0.5f);
  EXPECT_NEAR(state.pose().locals()[kArm].rotation, 45, 1e-4f);
  EXPECT_NEAR(state.pose().locals()[kArm].scaleX, 0.75f, 1e-5f);
  EXPECT_NEAR(state.pose().locals()[kArm].scaleY, 1.5f, 1e-5f);
  EXPECT_FALSE(state.finished());
  state.Advance(4.5f);
  EXPECT_TRUE(state.finished());
  EXPECT_FLOAT_EQ(state.animationTime(), 1);
  EXPECT_NEAR(state.pose().locals()[kArm].rotation, 0, 1e-4f);
  EXPECT_NEAR(state.pose().locals()[kArm].scaleY, 2, 1e-5f);
}

TEST_F(SkeletonPoseTest, ASkinSwapsOnlyTheAttachmentsItGivesAndTheDefaultFillsIn) {
  // Kept to compare by address at the end: going back to the default skin must give the very same
  // attachment, not an equal one.
  const SkeletonAttachment* defaultEyes = state.pose().AttachmentOf(kEyes);
  ASSERT_NE(defaultEyes, nullptr);
  EXPECT_EQ(defaultEyes->image, "backend/halves.svg");

  ASSERT_EQ(state.SetSkin("happy"), "");
  EXPECT_EQ(state.skinName(), "happy");
  ASSERT_NE(state.pose().AttachmentOf(kEyes), nullptr);
  EXPECT_EQ(state.pose().AttachmentOf(kEyes)->image, "backend/friend.svg");
  EXPECT_EQ(state.pose().AttachmentOf(kEyes)->size, glm::vec2(6, 3));
  ASSERT_NE(state.pose().AttachmentOf(kBody), nullptr) << "the happy skin has no body: the default's shows";
  EXPECT_EQ(state.pose().AttachmentOf(kBody)->size, glm::vec2(20, 10));

  const std::string error = state.SetSkin("sad");
  EXPECT_NE(error.find("unknown skin \"sad\""), std::string::npos) << error;
  EXPECT_NE(error.find("\"default\", \"happy\""), std::string::npos) << "names the skins there are: " << error;
  EXPECT_EQ(state.skinName(), "happy") << "an unknown skin changes nothing";

  // An empty name selects the default skin.
  ASSERT_EQ(state.SetSkin(""), "");
  EXPECT_EQ(state.pose().AttachmentOf(kEyes), defaultEyes);
}

// Corners are in skeleton units with y pointing up. A 20 x 10 picture with its pivot at the bottom
// centre spans x from -10 to 10 and y from 0 to 10.
TEST_F(SkeletonPoseTest, SlotsStartWithTheirColourAndAttachmentCorners) {
  EXPECT_EQ(state.pose().slotColors()[kHandSlot], (Color{1, 0.5f, 0.5f, 1}));
  EXPECT_EQ(state.pose().slotColors()[kBody], Color::White());
  // The body's pivot is its bottom centre: the picture stands on the root.
  const auto& corners = state.pose().AttachmentOf(kBody)->corners;
  ExpectNear(corners[0], {-10, 10}, "top-left");
  ExpectNear(corners[2], {10, 0}, "bottom-right");
}

TEST_F(SkeletonPoseTest, InitializeStartsOverFromTheSetupPoseWithTheNamesGiven) {
  ASSERT_EQ(state.SetSkin("happy"), "");
  ASSERT_EQ(state.SetAnimation("wave"), "");
  // By now the wave has moved the hand to 8, turned the arm and faded the eyes, so anything
  // Initialize failed to reset would show in the checks below.
  state.Advance(1.25f);

  ASSERT_EQ(state.Initialize("", "drop"), "");
  EXPECT_EQ(state.time(), 0);
  EXPECT_EQ(state.skinName(), "default");
  EXPECT_EQ(state.animationName(), "drop");
  EXPECT_NEAR(state.pose().locals()[kArm].rotation, 90, 1e-4f);
  EXPECT_FLOAT_EQ(state.pose().locals()[kHand].x, 5) << "the wave's translation is gone";
  EXPECT_FLOAT_EQ(state.pose().slotColors()[kEyes].a, 1);

  ASSERT_EQ(state.Initialize("", ""), "");
  EXPECT_EQ(state.animation(), nullptr);
  state.Advance(3);
  EXPECT_NEAR(state.pose().locals()[kArm].rotation, 90, 1e-4f) << "nothing plays: the setup pose stays";
}

// Both names are looked up even when the first fails, so one message carries both errors. The
// state then falls back to the default skin and to no animation.
TEST_F(SkeletonPoseTest, InitializeWithUnknownNamesReportsThemAndStillStartsOver) {
  ASSERT_EQ(state.SetAnimation("wave"), "");
  state.Advance(0.5f);
  const std::string error = state.Initialize("grumpy", "dance");
  EXPECT_NE(error.find("unknown skin \"grumpy\""), std::string::npos) << error;
  EXPECT_NE(error.find("unknown animation \"dance\""), std::string::npos) << error;
  EXPECT_NE(error.find("\"drop\", \"wave\""), std::string::npos) << error;
  EXPECT_EQ(state.skinName(), "default");
  EXPECT_EQ(state.animationName(), "");
  EXPECT_NEAR(state.pose().locals()[kArm].rotation, 90, 1e-4f);

  EXPECT_NE(state.SetAnimation("dance"), "");
  EXPECT_EQ(state.animationName(), "");
  // The names are checked the same way by whoever loads a file that names them.
  EXPECT_EQ(data->CheckSkin("happy"), "");
  EXPECT_EQ(data->CheckAnimation(""), "");
  EXPECT_NE(data->CheckAnimation("Wave"), "") << "names are case-sensitive";
}

TEST_F(SkeletonPoseTest, SampleHoldsTheEndsOutsideTheKeys) {
  SkeletonTimeline tl;
  tl.keys = {{0.5f, {2, 0, 0, 0}}, {1.5f, {4, 0, 0, 0}}};
  EXPECT_EQ(SkeletonPose::Sample(tl, 0)[0], 2);
  // Halfway between the keys at 0.5 and 1.5, so halfway between 2 and 4.
  EXPECT_EQ(SkeletonPose::Sample(tl, 1)[0], 3);
  EXPECT_EQ(SkeletonPose::Sample(tl, 9)[0], 4);
}

}  // namespace
}  // namespace mamori
