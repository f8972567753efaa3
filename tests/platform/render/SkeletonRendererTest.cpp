/*
 * Checks how a skeleton component turns its pose into quads and how it plays its animations. The
 * tests share the small fixture skeleton, put a character at x = 1 and read the quads back from
 * the built command list, or tick the engine and read the animation state's time. Three quads, for
 * body, hand and eyes, are the normal picture, so a different count means a slot was hidden.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "SkeletonFixture.h"
#include "platform/render/SkeletonRenderer.h"

namespace mamori {
namespace {

// 108 pixels per world unit: at this scale one skeleton unit is one pixel.
constexpr float kPixel = 1.0f / 108;

struct SkeletonRendererTest : RenderFixture {
  // Characters made by one test share this data; it is const, so what differs between them is kept
  // in their components.
  std::shared_ptr<const SkeletonData> data = test::FixtureSkeleton();

  // A character at x = 1 (screen 1068, 540).
  SkeletonRenderer* MakeCharacter(const std::string& name = "chara") {
    GameObject* go = engine.world().Create(name);
    go->transform().SetLocalPosition({1, 0, 0});
    auto* sk = go->AddComponent<SkeletonRenderer>();
    sk->unitScale = kPixel;
    sk->SetData(data);
    return sk;
  }
  // Keeps the quads in paint order and drops commands of other kinds. The list is built again at
  // each call, so changes to the component show in the next one.
  std::vector<DrawCommand> Quads() {
    std::vector<DrawCommand> out;
    for (const DrawCommand& c : rs.Build().commands())
      if (c.kind == DrawKind::Quad) out.push_back(c);
    return out;
  }
};

void ExpectCorner(glm::vec2 got, glm::vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST_F(SkeletonRendererTest, DrawsOneQuadPerShownSlotInSlotOrderFacingTheCamera) {
  MakeCharacter();
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 3u);
  // Body: 20 x 10 standing on the origin; hand: tinted by its slot; eyes: 6 x 2 at 8 up.
  ExpectCorner(quads[0].corners[0], {1058, 530}, "body top-left");
  ExpectCorner(quads[0].corners[2], {1078, 540}, "body bottom-right");
  EXPECT_EQ(quads[0].image, "backend/halves.svg");
  EXPECT_EQ(quads[1].color, (Color{1, 0.5f, 0.5f, 1}));
  ExpectCorner(quads[2].corners[0], {1065, 531}, "eyes top-left");
  // The whole picture is used, from corner to corner.
  EXPECT_EQ(quads[0].uv, (std::array<float, 4>{0, 0, 1, 1}));
}

// One character runs through the cases, so each case sets both the flip and the scale.
TEST_F(SkeletonRendererTest, FlipAndANegativeScaleMirrorAndTogetherCancel) {
  SkeletonRenderer* sk = MakeCharacter();
  struct Case {
    bool flip;
    float scaleX;
    glm::vec2 bodyTopLeft;
  };
  const Case cases[] = {
      {false, 1, {1058, 530}},
      {true, 1, {1078, 530}},   // the picture's left edge is now on the right
      {false, -1, {1078, 530}},
      {true, -1, {1058, 530}},
      {false, 2, {1048, 530}},  // twice as wide
  };
  for (const Case& c : cases) {
    sk->flipX = c.flip;
    sk->transform().SetLocalScale({c.scaleX, 1, 1});
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    // Corner 0 belongs to the picture's top left, wherever that ends up on screen. Mirrored, it
    // moves from 1068 - 10 to 1068 + 10; at double width it is at 1068 - 20 = 1048.
    ExpectCorner(quads[0].corners[0], c.bodyTopLeft, c.flip ? "flipped" : "not flipped");
    EXPECT_NEAR(quads[0].corners[3].y, 540, 1e-3f) << "stands on its feet whichever way it faces";
  }
}

TEST_F(SkeletonRendererTest, TintAndSlotAlphaMultiplyAndHiddenSlotsDrawNothing) {
  SkeletonRenderer* sk = MakeCharacter();
  sk->color = {1, 1, 1, 0.5f};
  auto quads = Quads();
  ASSERT_EQ(quads.size(), 3u);
  // The slot's tint (1, 0.5, 0.5, 1) times the component's (1, 1, 1, 0.5), channel by channel.
  EXPECT_EQ(quads[1].color, (Color{1, 0.5f, 0.5f, 0.5f}));

  sk->startingAnimation = "wave";
  ASSERT_EQ(sk->Initialize(), "");
  // The null attachment key is at 1.5 s. The colour track alone would still leave the eyes an
  // alpha of 1 - 1.75 / 2 = 0.125, so the missing quad is due to the attachment.
  sk->state()->Advance(1.75f);  // the eyes' attachment is off
  EXPECT_EQ(Quads().size(), 2u);
  sk->color.a = 0;
  EXPECT_EQ(Quads().size(), 0u);
}

TEST_F(SkeletonRendererTest, PlaysInGameTimeAtItsOwnSpeed) {
  SkeletonRenderer* sk = MakeCharacter();
  sk->startingAnimation = "wave";
  sk->timeScale = 2;
  ASSERT_EQ(sk->Initialize(), "");
  engine.Tick(1.0 / 60);  // its first frame: Start
  // Measured from after the first frame, so that whatever Start does to the time stays out of the
  // result.
  const double start = sk->state()->time();
  for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60);
  // 30 frames of 1/60 s are half a second of game time, doubled by the component's own time scale.
  EXPECT_NEAR(sk->state()->time() - start, 1.0, 1e-4);
  engine.time().SetTimeScale(0);
  for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60);
  EXPECT_NEAR(sk->state()->time() - start, 1.0, 1e-4) << "a paused game holds its characters";
}

TEST_F(SkeletonRendererTest, UnknownNamesAreLoggedWithTheObjectAndReturned) {
  SkeletonRenderer* sk = MakeCharacter("neko");
  // Initialize both returns the problem and logs it once, with the object's name in front, then
  // carries on with the default skin.
  sk->initialSkinName = "angry";
  const std::string error = sk->Initialize();
  EXPECT_NE(error.find("unknown skin \"angry\""), std::string::npos) << error;
  EXPECT_EQ(engine.log().Count(LogLevel::Warning), 1);
  EXPECT_TRUE(engine.log().Contains(LogLevel::Warning, "SkeletonRenderer on \"neko\": " + error));
  EXPECT_EQ(Quads().size(), 3u) << "still shown, in the default skin";

  GameObject* bare = engine.world().Create("bare");
  auto* empty = bare->AddComponent<SkeletonRenderer>();
  EXPECT_EQ(empty->Initialize(), "no skeleton data");
  EXPECT_EQ(Quads().size(), 3u) << "one without data draws nothing";
}

// The character stands at z = 0 between the two sprites, and its three quads must stay together
// with neither sprite slipping in between.
TEST_F(SkeletonRendererTest, SortsAmongSpritesByItsPlaceOnScreen) {
  MakeCharacter();
  MakeSprite("in front", {1, 0, -1});  // lower on screen: drawn later
  MakeSprite("behind", {1, 0, 1});
  EXPECT_EQ(Painted(), (std::vector<std::string>{"behind", "backend/halves.svg", "backend/halves.svg",
                                                 "backend/halves.svg", "in front"}));
}

}  // namespace
}  // namespace mamori
