#include <vector>

#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiTestKit.h"

namespace mamori {
namespace {

using testing::UiFixture;

// A 400x400 view in the middle of a 1920x1080 screen (760..1160 x 340..740)
// over a list 1200 tall, resting at its top.
struct ScrollRectTest : UiFixture {
  ScrollRect* scroll = ui::CreateScrollView(world, "List", root(), RectDef::At({0.5f, 0.5f}, {0, 0}, {400, 400}),
                                            {400, 1200}, false, true);
  RectTransform* content = scroll->content.Get();
  float y() const { return content->anchoredPosition().y; }
  // Runs frames until the content stops moving (or a limit), returns how many.
  int Settle(int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      float before = y();
      Frame();
      if (y() == before && scroll->velocity() == glm::vec2(0)) return i;
    }
    return limit;
  }
};

TEST_F(ScrollRectTest, NormalizedPositionReadsAndSetsTheScroll) {
  struct Case {
    glm::vec2 contentSize;
    bool horizontal;
    glm::vec2 set;
    glm::vec2 anchored;  // where the content goes
  };
  const Case cases[] = {
      {{400, 1200}, false, {0, 1}, {0, 0}},       // top
      {{400, 1200}, false, {0, 0}, {0, 800}},     // bottom
      {{400, 1200}, false, {0, 0.25f}, {0, 600}},
      {{1000, 400}, true, {0.25f, 0}, {-150, 0}},  // a quarter of the way to the right end
      {{1000, 400}, true, {1, 0}, {-600, 0}},
      {{400, 300}, false, {0, 0.5f}, {0, 0}},      // shorter than the view: nothing to scroll
  };
  for (const Case& c : cases) {
    content->SetSizeDelta(c.contentSize);
    content->SetAnchoredPosition({0, 0});
    scroll->horizontal = c.horizontal;
    scroll->SetNormalizedPosition(c.set);
    EXPECT_NEAR(content->anchoredPosition().x, c.anchored.x, 1e-3f) << c.set.x << "," << c.set.y;
    EXPECT_NEAR(content->anchoredPosition().y, c.anchored.y, 1e-3f) << c.set.x << "," << c.set.y;
    if (c.contentSize.y > 400) {
      EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.set.y, 1e-4f);
    }
    if (c.contentSize.x > 400) {
      EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.set.x, 1e-4f);
    }
  }
}

TEST_F(ScrollRectTest, DragMovesTheContentWithTheFingerAlongAllowedAxesOnly) {
  scroll->inertia = false;
  std::vector<glm::vec2> heard;
  scroll->onValueChanged.AddListener([&](glm::vec2 p) { heard.push_back(p); });
  Drag({960, 600}, {1100, 400}, 10);  // up and to the right; only up is allowed
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
  EXPECT_NEAR(y(), 200, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-4f);
  ASSERT_FALSE(heard.empty());
  EXPECT_NEAR(heard.back().y, 0.75f, 1e-4f);

  // On a half-size screen a pixel is two canvas units.
  SetScreen(960, 540);
  Frame();
  Drag({480, 300}, {480, 250}, 5);
  EXPECT_NEAR(y(), 300, 1e-3f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEnds) {
  scroll->inertia = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag({960, 400}, {960, 700}, 6);  // pulling the top down
  EXPECT_FLOAT_EQ(y(), 0);
  Drag({960, 700}, {960, 350}, 6);
  Drag({960, 700}, {960, 350}, 6);
  Drag({960, 700}, {960, 350}, 6);  // 1050 asked, 800 there
  EXPECT_FLOAT_EQ(y(), 800);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, ElasticContentGivesLessThanTheDragPastAnEndAndSpringsBack) {
  scroll->inertia = false;
  Down({960, 400});
  for (int i = 1; i <= 6; ++i) MoveTo({960, 400 + 50.0f * i});  // 300 past the top
  float pulled = -y();
  EXPECT_GT(pulled, 20);
  EXPECT_LT(pulled, 200);
  Up({960, 700});
  int frames = Settle();
  EXPECT_LT(frames, 120);  // back within two seconds
  EXPECT_NEAR(y(), 0, 0.5f);
}

TEST_F(ScrollRectTest, FlickGlidesOnAndSlowsDownInRealTime) {
  auto flick = [&] {
    content->SetAnchoredPosition({0, 0});
    Down({960, 700});
    for (int i = 1; i <= 5; ++i) MoveTo({960, 700 - 20.0f * i});  // 100 px in 5 frames: 1200 px/s
    Up({960, 600});
    std::vector<float> path{y()};
    for (int i = 0; i < 30; ++i) {
      Frame();
      path.push_back(y());
    }
    return path;
  };
  std::vector<float> path = flick();
  EXPECT_GT(path.back(), path.front() + 100);  // it went on after the finger left
  for (size_t i = 2; i < path.size(); ++i) {
    EXPECT_GE(path[i], path[i - 1]);
    EXPECT_LE(path[i] - path[i - 1], path[i - 1] - path[i - 2] + 1e-3f) << "slows down, frame " << i;
  }
  Settle();
  float restAtFullSpeed = y();
  EXPECT_LE(restAtFullSpeed, 800);

  // Paused game, same glide: it runs on real time.
  engine.time().SetTimeScale(0);
  EXPECT_EQ(flick(), path);
  Settle();
  EXPECT_FLOAT_EQ(y(), restAtFullSpeed);
}

TEST_F(ScrollRectTest, PressStopsAGlide) {
  Down({960, 700});
  for (int i = 1; i <= 5; ++i) MoveTo({960, 700 - 20.0f * i});
  Up({960, 600});
  Frame();
  ASSERT_GT(scroll->velocity().y, 0);
  Down({960, 600});
  float held = y();
  EXPECT_EQ(scroll->velocity(), glm::vec2(0));
  Frame();
  EXPECT_FLOAT_EQ(y(), held);
}

TEST_F(ScrollRectTest, TheWheelOverTheViewScrollsItNeverPastTheEnds) {
  auto wheel = [&](glm::vec2 at, float notches) {
    pointer.BeginFrame();
    pointer.Move(at);
    pointer.Scroll({0, notches});
    engine.Tick(testing::kStep);
  };
  wheel({960, 540}, -1);  // towards the player: further down the list
  EXPECT_FLOAT_EQ(y(), scroll->scrollSensitivity);
  wheel({960, 540}, 1);
  EXPECT_FLOAT_EQ(y(), 0);
  wheel({960, 540}, 3);  // already at the top
  EXPECT_FLOAT_EQ(y(), 0);
  wheel({960, 540}, -20);
  EXPECT_FLOAT_EQ(y(), 800) << "the bottom end";
  Frame();
  EXPECT_FLOAT_EQ(y(), 800) << "no spring back, no glide";
  wheel({200, 540}, 1);  // beside the view
  EXPECT_FLOAT_EQ(y(), 800);
}

}  // namespace
}  // namespace mamori
