/*
 * Holds the camera's conversions between world units and pixels against values worked out from its
 * transform, size and viewport. The table-driven tests run through kScreens: Use() loads a case
 * into the fixture's screen and camera, then points go from screen to world, from world to screen,
 * or along a ray to the ground. Screen points carry a third value, the distance from the camera
 * along its forward axis. The last tests pin exact pixels for a straight-down view and the
 * conditions for Camera::main.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"

namespace mamori {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Screens the game meets, each with the viewport the aspect camera gives it
// (the 16:9 frame, with bars where the screen has another shape).
struct ScreenCase {
  const char* name;
  int width, height;
  Rect rect;
  glm::vec3 cameraPosition;
  glm::vec3 cameraEuler;
  float size;
};

// The bars follow from the shapes: 1024 pixels wide needs 576 high for 16:9, 576 / 768 = 0.75, and
// the rest splits into bars of 0.125. The last case has another shape, 640 x 432 pixels off
// centre, and its camera is turned about three axes, so it shows axis mix-ups that a straight-down
// view could hide.
const ScreenCase kScreens[] = {
    {"16:9 full screen", 1920, 1080, {0, 0, 1, 1}, {0, 10, 0}, {90, 0, 0}, 5},
    {"4:3 letterboxed", 1024, 768, {0, 0.125f, 1, 0.75f}, {3, 12, -2}, {90, 0, 0}, 6},
    {"tall phone letterboxed", 1080, 2340, {0, 0.3702f, 1, 0.2596f}, {0, 10, 0}, {90, 0, 0}, 5},
    {"wide phone pillarboxed", 2340, 1080, {0.0897f, 0, 0.8205f, 1}, {-4, 8, 1}, {90, 0, 0}, 4.5f},
    {"tilted and turned", 1280, 720, {0.1f, 0.2f, 0.5f, 0.6f}, {2, 9, -6}, {55, 30, 10}, 7},
};

struct CameraTest : RenderFixture {
  void Use(const ScreenCase& c) {
    screen.width = c.width;
    screen.height = c.height;
    camera->rect = c.rect;
    camera->orthographicSize = c.size;
    camera->transform().SetLocalPosition(c.cameraPosition);
    camera->transform().SetLocalEulerAngles(c.cameraEuler);
  }
  // The viewport's corners and centre in pixels.
  std::vector<glm::vec2> ViewportPoints() {
    // Clockwise from the top left, then the centre. The orthographic box test pairs these with its
    // offsets by index, so the two orders must agree.
    Rect r = camera->pixelRect();
    return {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}, {r.x + r.w / 2, r.y + r.h / 2}};
  }
};

TEST_F(CameraTest, PixelRectIsTheNormalisedRectOnTheScreen) {
  for (const ScreenCase& c : kScreens) {
    Use(c);
    Rect r = camera->pixelRect();
    EXPECT_FLOAT_EQ(r.x, c.rect.x * c.width) << c.name;
    EXPECT_FLOAT_EQ(r.y, c.rect.y * c.height) << c.name;
    EXPECT_FLOAT_EQ(r.w, c.rect.w * c.width) << c.name;
    EXPECT_FLOAT_EQ(r.h, c.rect.h * c.height) << c.name;
    EXPECT_FLOAT_EQ(camera->aspect(), r.w / r.h) << c.name;
  }
}

TEST_F(CameraTest, ViewportCornersSeeTheEdgesOfTheOrthographicBox) {
  for (const ScreenCase& c : kScreens) {
    Use(c);
    const Transform& t = camera->transform();
    // orthographicSize is half the height of the view: size 6 at 16:9 sees 12 units up and about
    // 21.3 across.
    float halfH = c.size, halfW = c.size * camera->aspect();
    glm::vec3 p = t.position();
    std::vector<glm::vec2> screenPts = ViewportPoints();
    // Top-left, top-right, bottom-right, bottom-left, centre, 10 units in front.
    const glm::vec2 offsets[] = {{-halfW, halfH}, {halfW, halfH}, {halfW, -halfH}, {-halfW, -halfH}, {0, 0}};
    for (size_t i = 0; i < screenPts.size(); ++i) {
      glm::vec3 expected = p + t.right() * offsets[i].x + t.up() * offsets[i].y + t.forward() * 10.0f;
      ExpectNear(camera->ScreenToWorldPoint({screenPts[i], 10}), expected, 1e-3f,
                 std::string(c.name) + " point " + std::to_string(i));
    }
  }
}

TEST_F(CameraTest, ScreenAndWorldPointsAreExactInverses) {
  for (const ScreenCase& c : kScreens) {
    Use(c);
    for (const glm::vec2& s : ViewportPoints()) {
      for (float z : {0.3f, 10.0f, 25.0f}) {
        glm::vec3 screenPt(s, z);
        // The tolerance is in pixels for x and y here, but in world units for the opposite trip
        // below.
        ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screenPt)), screenPt, 2e-3f, c.name);
      }
    }
    for (glm::vec3 w : {glm::vec3(0, 0, 0), glm::vec3(-7.5f, 0, 3.25f), glm::vec3(4, 1.5f, -6), glm::vec3(12, -2, 9)})
      ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(w)), w, 1e-4f, c.name);
  }
}

// Renderers that only place things on the screen skip the distance; the
// place must be the very same.
TEST_F(CameraTest, TheScreenPlaceAloneIsThatOfTheFullProjection) {
  for (const ScreenCase& c : kScreens) {
    Use(c);
    const OrthoProjection projection = camera->projection();
    for (glm::vec3 w : {glm::vec3(0, 0, 0), glm::vec3(-7.5f, 0, 3.25f), glm::vec3(4, 1.5f, -6), glm::vec3(12, -2, 9)}) {
      const glm::vec3 full = projection.WorldToScreen(w);
      // Compared with no tolerance, so the short forms must round exactly as the full projection
      // does.
      EXPECT_EQ(projection.WorldToScreen2D(w), glm::vec2(full)) << c.name;
      EXPECT_EQ(projection.ScreenY(w), full.y) << c.name;
    }
  }
}

TEST_F(CameraTest, RayThroughAProjectedPointHitsTheGroundPointItCameFrom) {
  for (const ScreenCase& c : kScreens) {
    Use(c);
    for (glm::vec3 ground : {glm::vec3(0, 0, 0), glm::vec3(-3, 0, 2), glm::vec3(5.5f, 0, -4.25f)}) {
      glm::vec3 s = camera->WorldToScreenPoint(ground);
      Ray ray = camera->ScreenPointToRay({s.x, s.y});
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // Ends the test on failure, since the next step divides by this y and a level ray would not
      // meet the ground.
      ASSERT_LT(ray.direction.y, 0) << c.name << ": the camera must look down";
      float t = -ray.origin.y / ray.direction.y;  // where it meets y = 0
      ExpectNear(ray.GetPoint(t), ground, 1e-4f, c.name);
      // s.z counts from the camera itself and t from the ray's origin on the near plane, so the
      // two differ by nearClipPlane.
      EXPECT_NEAR(t, s.z - camera->nearClipPlane, 1e-3f) << c.name << ": starts on the near plane";
    }
  }
}

TEST_F(CameraTest, LookingDownTheGroundRunsRightAlongXAndUpAlongZ) {
  // 1920x1080 with size 5: 108 pixels per unit around the centre (960, 540).
  struct Case {
    glm::vec3 world;
    glm::vec3 screen;
  };
  // For (-2, 0, -3): 960 - 216 = 744 and 540 + 324 = 864. The camera stands 10 up, so raising a
  // point by 4 leaves its pixel alone and cuts its distance to 6.
  const Case cases[] = {
      {{0, 0, 0}, {960, 540, 10}},
      {{1, 0, 0}, {1068, 540, 10}},
      {{0, 0, 1}, {960, 432, 10}},
      {{-2, 0, -3}, {744, 864, 10}},
      {{0, 4, 0}, {960, 540, 6}},
  };
  for (const Case& c : cases) ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-3f, "");
}

TEST_F(CameraTest, MovingTheCameraPansTheView) {
  camera->transform().SetLocalPosition({2, 10, 1});
  ExpectNear(camera->WorldToScreenPoint({2, 0, 1}), {960, 540, 10}, 1e-3f, "");
  // A camera under a moved parent follows it, as a shake on a rig would.
  GameObject* rig = engine.world().Create("rig");
  rig->transform().SetLocalPosition({-1, 0, 0});
  // With false the local position (2, 10, 1) is kept, so under the rig the camera stands at (1,
  // 10, 1).
  camera->transform().SetParent(&rig->transform(), false);
  ExpectNear(camera->WorldToScreenPoint({1, 0, 1}), {960, 540, 10}, 1e-3f, "");
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
  // The fixture's own camera has to lose its tag, or it would qualify in the checks below.
  camera->gameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::main(engine), nullptr);

  Camera* disabled = MakeCamera("disabled", {0, 10, 0});
  disabled->SetEnabled(false);
  Camera* inactive = MakeCamera("inactive", {0, 10, 0});
  inactive->gameObject().SetActive(false);
  GameObject* untagged = engine.world().Create("untagged");
  untagged->AddComponent<Camera>();
  Camera* live = MakeCamera("live", {0, 10, 0});
  // The cameras made before this one each fail one condition: the tag, being enabled or being on
  // an active object.
  EXPECT_EQ(Camera::main(engine), live);

  live->SetEnabled(false);
  EXPECT_EQ(Camera::main(engine), nullptr);
  // The choice follows the state at the time of the call, so a camera that was passed over can
  // become the main one.
  inactive->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(engine), inactive);
}

}  // namespace
}  // namespace mamori
