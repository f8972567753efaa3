/*
 * Checks the draw list that the render system builds from a scene: which commands it holds, in
 * what order, where on the screen and with which clip. The scene tests create objects, then either
 * call Build directly or tick the engine and ask for drawList, and compare the commands by index
 * or by image name. Two crowd tests work out the expected order on their own with a stable sort
 * and hold the painted order against it. The last two tests use a DrawList alone, for the reuse of
 * its commands and for its default clip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace mamori {
namespace {

using Strings = std::vector<std::string>;

// Objects are created out of painting order (ground, near, far, beam, label), so a list that
// simply followed creation would fail.
TEST_F(RenderFixture, SmallSceneGivesTheseCommandsInPaintingOrder) {
  camera->backgroundColor = Color::Hex(0x102030);
  GameObject* ground = engine.world().Create("ground");
  auto* mesh = ground->AddComponent<MeshRenderer>();
  mesh->shape = MeshShape::Polygon;
  mesh->color = Color::Hex(0x00FF00);
  mesh->SetPolygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  // z -1 lands at y 540 + 108 = 648. With the pivot in the middle of the bottom edge, the one-unit
  // sprite reaches from (906, 540) to (1014, 648), the last quad expected below.
  SpriteRenderer* near = MakeSprite("near.png", {0, 0, -1});
  SpriteRenderer* far = MakeSprite("far.png", {1, 0, 1});
  near->sprite.pivot = far->sprite.pivot = {0.5f, 0};  // feet on the ground point
  GameObject* beam = engine.world().Create("beam");
  auto* line = beam->AddComponent<LineRenderer>();
  line->points = {{-1, 0, 0}, {1, 0, 0}};
  GameObject* label = engine.world().Create("label");
  label->transform().SetLocalPosition({0, 0, 2});
  label->AddComponent<TextMesh>()->text = "HP";
  // The pass is called for the camera and then once more with a null camera, so it has to test cam
  // before using it. The text it leaves tells which call made the command.
  rs.AddCanvasPass([](DrawList& list, const Camera* cam) {
    list.Add(DrawKind::Text).text = cam ? "canvas of " + cam->gameObject().name() : "screen canvas";
  });

  struct Row {
    DrawKind kind;
    std::string label;   // image or text
    bool clipped;
    glm::vec2 first;     // corners[0] (for lines: points[0])
    glm::vec2 third;     // corners[2] (for lines: points[1])
  };
  // The label shows how a text box is placed: two letters at 54 pixels an em are 108 wide and 67.5
  // high, centred on (960, 324), so the box starts at (960 - 54, 324 - 33.75) = (906, 290.25).
  const Row expected[] = {
      {DrawKind::Fill, "", true, {0, 0}, {0, 0}},
      // the ground under everything, as two triangles
      {DrawKind::Quad, "", true, {852, 432}, {1068, 648}},
      {DrawKind::Quad, "", true, {1068, 648}, {852, 432}},
      // then far to near: label at z 2, far sprite at z 1, beam at z 0, near sprite at z -1
      {DrawKind::Text, "HP", true, {906, 290.25f}, {0, 0}},
      {DrawKind::Quad, "far.png", true, {1014, 324}, {1122, 432}},
      {DrawKind::Line, "", true, {852, 540}, {1068, 540}},
      {DrawKind::Quad, "near.png", true, {906, 540}, {1014, 648}},
      {DrawKind::Text, "canvas of Main Camera", false, {0, 0}, {0, 0}},
      {DrawKind::Text, "screen canvas", false, {0, 0}, {0, 0}},
  };
  // This reference leads into the render system's own list, so nothing may build again while it is
  // in use.
  const auto& commands = rs.Build().commands();
  // A wrong count has to end the test here, because the loop uses the position in commands as an
  // index into expected.
  ASSERT_EQ(commands.size(), std::size(expected));
  for (size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    const Row& row = expected[i];
    SCOPED_TRACE("command " + std::to_string(i));
    EXPECT_EQ(c.kind, row.kind);
    EXPECT_EQ(c.kind == DrawKind::Text ? c.text : c.image.str(), row.label);
    EXPECT_EQ(c.clipped, row.clipped);
    if (c.clipped) {
      EXPECT_EQ(c.clip, (Rect{0, 0, 1920, 1080}));
    }
    // A line keeps its geometry in points, the other kinds in corners. at() throws when a line has
    // fewer than two points instead of reading past the end.
    glm::vec2 first = c.kind == DrawKind::Line ? c.points.at(0) : c.corners[0];
    glm::vec2 third = c.kind == DrawKind::Line ? c.points.at(1) : c.corners[2];
    // Unclipped texts come from the canvas pass, which gives them no position, so there is nothing
    // to compare. The label's third corner is skipped further down, since a text carries its
    // extent in size.
    if (c.kind == DrawKind::Text && !c.clipped) continue;
    EXPECT_NEAR(first.x, row.first.x, 1e-3f);
    EXPECT_NEAR(first.y, row.first.y, 1e-3f);
    if (c.kind != DrawKind::Text) {
      EXPECT_NEAR(third.x, row.third.x, 1e-3f);
      EXPECT_NEAR(third.y, row.third.y, 1e-3f);
    }
  }
  EXPECT_EQ(commands[0].color, Color::Hex(0x102030));
  EXPECT_EQ(commands[1].color, Color::Hex(0x00FF00));
  EXPECT_EQ(commands[1].corners[2], commands[1].corners[3]) << "a triangle repeats its last corner";
}

TEST_F(RenderFixture, TheListIsBuiltOnlyForFramesThatAreLookedAt) {
  int builds = 0;  // the screen pass runs once per list built
  // The pass also runs for the main camera, with a non-null pointer. Adding the result of the
  // comparison counts the null call alone, so one build adds exactly one.
  rs.AddCanvasPass([&](DrawList&, const Camera* cam) { builds += cam == nullptr; });
  MakeSprite("a.png", {0, 0, 0});
  // Five frames pass without anyone asking for the list, so nothing is built. The first drawList
  // call below builds it, and the second gets the same list, until another Tick makes it stale.
  for (int i = 0; i < 5; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(builds, 0);
  ASSERT_EQ(rs.drawList().size(), 2u);
  EXPECT_EQ(rs.drawList().commands()[1].image, "a.png");
  EXPECT_EQ(builds, 1) << "asked twice after a frame, built once";
  engine.Tick(1.0 / 60);
  EXPECT_EQ(builds, 1);
  rs.drawList();
  EXPECT_EQ(builds, 2);
}

TEST_F(RenderFixture, TheListAfterAFrameShowsThatFrame) {
  MakeSprite("a.png", {0, 0, 0});
  engine.Tick(1.0 / 60);
  // Asking before the resize matters: it leaves a finished 1920x1080 list behind, which the
  // drawList call after the next Tick must replace and not hand out again.
  ASSERT_EQ(rs.drawList().size(), 2u);
  EXPECT_EQ(rs.drawList().commands()[1].image, "a.png");
  screen.width = 800;
  screen.height = 600;
  engine.Tick(1.0 / 60);
  EXPECT_EQ(rs.drawList().width, 800);
  EXPECT_EQ(rs.drawList().commands()[0].clip, (Rect{0, 0, 800, 600}));
}

// Neither creation order nor x gives the expected sequence; it follows from z alone: 2, 0.5, -2,
// -2.5.
TEST_F(RenderFixture, LowerOnScreenIsDrawnLaterWhateverTheCreationOrder) {
  MakeSprite("middle", {0, 0, 0.5f});
  MakeSprite("front", {3, 0, -2});
  MakeSprite("back", {-3, 0, 2});
  MakeSprite("front-most", {0, 0, -2.5f});
  EXPECT_EQ(Painted(), (Strings{"back", "middle", "front", "front-most"}));
}

// Depth alone would paint effect, front, shadow (z 3, -3, -4). The sorting orders 1, 0 and -1 turn
// that round.
TEST_F(RenderFixture, SortingOrderWinsOverDepth) {
  MakeSprite("effect", {0, 0, 3})->sortingOrder = 1;  // far up, yet above the others
  MakeSprite("front", {0, 0, -3});
  MakeSprite("shadow", {0, 0, -4})->sortingOrder = -1;
  EXPECT_EQ(Painted(), (Strings{"shadow", "front", "effect"}));
}

TEST_F(RenderFixture, EqualDepthsKeepTheOrderTheyWereEnabledIn) {
  SpriteRenderer* first = MakeSprite("first", {0, 0, 0});
  MakeSprite("second", {1, 0, 0});
  MakeSprite("third", {-1, 0, 0});
  EXPECT_EQ(Painted(), (Strings{"first", "second", "third"}));
  EXPECT_EQ(Painted(), (Strings{"first", "second", "third"})) << "same order next frame";
  // Going off and on again takes the renderer out of its old place and puts it behind the others,
  // so among equal depths it is now painted last.
  first->SetEnabled(false);
  first->SetEnabled(true);
  EXPECT_EQ(Painted(), (Strings{"second", "third", "first"}));
}

// Many at few depths and orders, some leaving and coming back: the order is
// (sorting order, depth, enabling order) however the registry was reshuffled.
TEST_F(RenderFixture, ACrowdPaintsByOrderThenDepthThenEnabling) {
  struct Entry {
    std::string name;
    int order;
    float z;
    SpriteRenderer* sprite;
  };
  std::vector<Entry> entries;
  // The lengths 5 and 6 share no factor, so 60 sprites hit each pair of indices exactly twice.
  // Order 0 stands three times in orders, which at first puts six sprites on each of its depths
  // and leaves those ties to the enabling order.
  const float zs[] = {2.0f, -0.5f, 0.0f, -3.25f, 1.0f};
  const int orders[] = {0, 0, 1, -2, 0, 70000};
  for (int i = 0; i < 60; ++i) {
    Entry e{"s" + std::to_string(i), orders[i % 6], zs[(i * 7) % 5], nullptr};
    // x varies by up to 0.02 units, which must have no say in the order.
    e.sprite = MakeSprite(e.name, {0.01f * static_cast<float>(i % 3), 0, e.z});
    e.sprite->sortingOrder = e.order;
    entries.push_back(e);
  }
  // Off and on again: these are now the last enabled; the rest leave holes.
  std::vector<Entry> enabling;
  // enabling mirrors how the registry should stand. The 45 sprites that are left alone come first,
  // in creation order. Of the other 15, the eight whose number leaves 1 when divided by 8 (s1, s9
  // and so on up to s57) are appended as they come back, and seven stay off, so 53 renderers are
  // expected.
  for (Entry& e : entries)
    if (std::stoi(e.name.substr(1)) % 4 != 1) enabling.push_back(e);
  for (Entry& e : entries)
    if (std::stoi(e.name.substr(1)) % 4 == 1) {
      e.sprite->SetEnabled(false);
      if (std::stoi(e.name.substr(1)) % 8 == 1) {
        e.sprite->SetEnabled(true);
        enabling.push_back(e);
      }
    }
  // The sort must be stable: the comparison leaves equal order and depth undecided, and the
  // incoming enabling order then settles them.
  std::stable_sort(enabling.begin(), enabling.end(), [](const Entry& a, const Entry& b) {
    // Higher z is farther up the screen, drawn first.
    return a.order != b.order ? a.order < b.order : a.z > b.z;
  });
  Strings expected;
  for (const Entry& e : enabling) expected.push_back(e.name);
  EXPECT_EQ(rs.rendererCount(), enabling.size());
  EXPECT_EQ(Painted(), expected);
}

// The order is found again every frame: after small steps, after everyone
// jumps, with ties, with some leaving, coming back and going out of view, and
// with a second camera drawing the same crowd.
TEST_F(RenderFixture, FrameAfterFrameTheCrowdPaintsInOrder) {
  struct Entry {
    std::string name;
    SpriteRenderer* sprite;
    float z;
    bool enabled = true, inView = true;
  };
  std::vector<Entry> entries;
  std::vector<size_t> enabling;  // indices into entries, in enabling order
  // The fixed seed makes every run go through the same frames, so a failure can be repeated. next
  // relies on unsigned 32-bit wrap-around and drops the low 8 bits, whose pattern repeats soonest
  // in this kind of generator, before reducing the rest to 0..n-1.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (size_t i = 0; i < 80; ++i) {
    // next(33) gives 0 to 32, so z runs from -4 to 4 in quarters. Quarters are exact in a float,
    // so ties are true ties, and a one-unit sprite at either end still lies inside the view, which
    // reaches 5 units up and down.
    const float z = -4 + 0.25f * static_cast<float>(next(33));
    entries.push_back({"s" + std::to_string(i), MakeSprite("s" + std::to_string(i), {0, 0, z}), z});
    entries.back().sprite->sortingOrder = static_cast<int>(i % 3);
    enabling.push_back(i);
  }
  Camera* second = nullptr;
  for (int frame = 0; frame < 40; ++frame) {
    if (frame % 9 == 8) {  // everyone jumps
      for (Entry& e : entries) e.z = -4 + 0.25f * static_cast<float>(next(33));
    } else {  // a third step a little, onto the same quarters now and then
      // The draw is turned into a float before 1 is taken off; in uint32_t, 0 - 1 would wrap to a
      // huge number. The step is thus -0.25, 0 or 0.25.
      for (Entry& e : entries)
        if (next(3) == 0) e.z = std::clamp(e.z + 0.25f * (static_cast<float>(next(3)) - 1), -4.0f, 4.0f);
    }
    if (frame % 5 == 4)
      for (int k = 0; k < 3; ++k) {
        const size_t i = next(80);
        entries[i].enabled = !entries[i].enabled;
        entries[i].sprite->SetEnabled(entries[i].enabled);
        // One index can come up twice in a frame and be toggled back. Erasing first covers both
        // directions: it drops an entry that goes off, does nothing for one that was already off,
        // and lets the append below put a returning one last.
        std::erase(enabling, i);
        if (entries[i].enabled) enabling.push_back(i);
      }
    // Going out of view is not the same as being disabled: the sprite moves to x 100 but stays
    // enabled, so it returns to its old place among ties.
    if (frame % 4 == 3)
      for (int k = 0; k < 6; ++k) entries[next(80)].inView ^= true;
    if (frame == 20) second = MakeCamera("Second Camera", {0, 10, 0});
    if (frame == 26) second->SetEnabled(false);
    for (Entry& e : entries) e.sprite->transform().SetLocalPosition({e.inView ? 0 : 100, 0, e.z});

    std::vector<size_t> order;
    for (size_t i : enabling)
      if (entries[i].inView) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      const int oa = entries[a].sprite->sortingOrder, ob = entries[b].sprite->sortingOrder;
      return oa != ob ? oa < ob : entries[a].z > entries[b].z;
    });
    Strings expected;
    // In frames 20 to 25 two cameras look at the same crowd from the same spot, so the names are
    // expected as the same sequence twice over.
    const int cameras = frame >= 20 && frame < 26 ? 2 : 1;
    for (int c = 0; c < cameras; ++c)
      for (size_t i : order) expected.push_back(entries[i].name);
    ASSERT_EQ(Painted(), expected) << "frame " << frame;
  }
}

TEST_F(RenderFixture, OnlyVisibleRenderersOfTheCullingMaskAreDrawn) {
  struct Case {
    const char* name;
    std::function<void(SpriteRenderer*, Camera*)> change;
    bool drawn;
  };
  // The viewport cases depend on the camera's default size, as none is set below. At a size of 5
  // the left edge is at 960 / 108 = 8.89 units: a one-unit sprite at -9.5 ends at -9.0 and is
  // outside, one at -9.0 ends at -8.5 and is partly inside. At z -5.6 the top edge is at -5.1,
  // below the bottom at -5.
  const Case cases[] = {
      {"plain", [](SpriteRenderer*, Camera*) {}, true},
      {"layer outside the mask", [](SpriteRenderer* s, Camera* c) { s->gameObject().SetLayer(8); c->cullingMask = ~(1u << 8); }, false},
      {"layer inside the mask", [](SpriteRenderer* s, Camera* c) { s->gameObject().SetLayer(10); c->cullingMask = 1u << 10; }, true},
      {"renderer disabled", [](SpriteRenderer* s, Camera*) { s->SetEnabled(false); }, false},
      {"object inactive", [](SpriteRenderer* s, Camera*) { s->gameObject().SetActive(false); }, false},
      {"parent inactive",
       [](SpriteRenderer* s, Camera*) {
         GameObject* parent = s->gameObject().world().Create("parent");
         s->transform().SetParent(&parent->transform());
         parent->SetActive(false);
       },
       false},
      {"left of the viewport", [](SpriteRenderer* s, Camera*) { s->transform().SetLocalPosition({-9.5f, 0, 0}); }, false},
      {"below the viewport", [](SpriteRenderer* s, Camera*) { s->transform().SetLocalPosition({0, 0, -5.6f}); }, false},
      {"half inside the viewport", [](SpriteRenderer* s, Camera*) { s->transform().SetLocalPosition({-9.0f, 0, 0}); }, true},
      {"reactivated", [](SpriteRenderer* s, Camera*) { s->gameObject().SetActive(false); s->gameObject().SetActive(true); }, true},
  };
  for (const Case& c : cases) {
    // Each case gets an engine of its own, so a changed mask, layer or parent cannot leak into the
    // next one. The fixture's engine and camera play no part.
    Engine local{EngineConfig{.seed = 1, .logEcho = false}};
    GameObject* camGo = local.world().Create("cam");
    camGo->transform().SetLocalPosition({0, 10, 0});
    camGo->transform().SetLocalEulerAngles({90, 0, 0});
    auto* cam = camGo->AddComponent<Camera>();
    GameObject* go = local.world().Create("hero");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite.image = "hero.png";
    c.change(sr, cam);
    size_t quads = 0;
    // Counting quads leaves out the camera's fill, so the result depends on the hero alone.
    for (const DrawCommand& cmd : local.Service<RenderSystem>().Build().commands()) quads += cmd.kind == DrawKind::Quad;
    EXPECT_EQ(quads, c.drawn ? 1u : 0u) << c.name;
  }
}

// The camera made first has the higher depth, so drawing in creation order would fail. Both
// sprites lie on one spot that both cameras look at; the masks, layer 0 for one and layer 5 for
// the other, decide which sprite each half shows.
TEST_F(RenderFixture, CamerasDrawInOrderOfDepthEachInItsViewport) {
  camera->rect = {0, 0, 0.5f, 1};
  camera->depth = 1;
  camera->cullingMask = 1u << 0;
  Camera* overlay = MakeCamera("overlay", {0, 10, 0});
  overlay->rect = {0.5f, 0, 0.5f, 1};
  overlay->depth = -1;
  overlay->cullingMask = 1u << 5;
  overlay->backgroundColor = Color::Black();
  MakeSprite("world", {0, 0, 0}, 0);
  MakeSprite("ui-ish", {0, 0, 0}, 5);
  std::vector<const Camera*> passes;
  rs.AddCanvasPass([&](DrawList&, const Camera* cam) { passes.push_back(cam); });

  const auto& commands = rs.Build().commands();
  // Two commands per camera, a fill and one sprite. The pass notes its calls and adds nothing to
  // the list.
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].kind, DrawKind::Fill);
  EXPECT_EQ(commands[0].color, Color::Black());
  EXPECT_EQ(commands[0].clip, (Rect{960, 0, 960, 1080}));
  EXPECT_EQ(commands[1].image, "ui-ish");
  EXPECT_EQ(commands[1].clip, (Rect{960, 0, 960, 1080}));
  EXPECT_EQ(commands[2].kind, DrawKind::Fill);
  EXPECT_EQ(commands[2].clip, (Rect{0, 0, 960, 1080}));
  EXPECT_EQ(commands[3].image, "world");
  EXPECT_EQ(commands[3].clip, (Rect{0, 0, 960, 1080}));
  EXPECT_EQ(passes, (std::vector<const Camera*>{overlay, camera, nullptr}));
}

TEST_F(RenderFixture, ACameraThatDoesNotClearOrIsDisabledAddsNoFill) {
  camera->clearFlags = CameraClear::Nothing;
  MakeSprite("a", {0, 0, 0});
  ASSERT_EQ(rs.Build().size(), 1u);
  EXPECT_EQ(rs.drawList().commands()[0].kind, DrawKind::Quad);
  // With the sole camera off there is nothing to draw the sprite through, so the quad goes as
  // well.
  camera->SetEnabled(false);
  EXPECT_EQ(rs.Build().size(), 0u);
}

TEST_F(RenderFixture, ADestroyedRendererLeavesTheRegistry) {
  SpriteRenderer* doomed = MakeSprite("doomed", {0, 0, 0});
  MakeSprite("kept", {0, 0, 1});
  // Destroy takes effect during the next Tick. Until then the object stays registered and is
  // painted, and after it doomed must not be used any more.
  engine.Destroy(&doomed->gameObject());
  EXPECT_EQ(Painted(), (Strings{"kept", "doomed"})) << "still drawn in the frame it was destroyed";
  engine.Tick(1.0 / 60);
  EXPECT_EQ(rs.rendererCount(), 1u);
  EXPECT_EQ(Painted(), (Strings{"kept"}));
}

TEST_F(RenderFixture, SpriteQuadFollowsPivotScaleAndFlip) {
  SpriteRenderer* sr = MakeSprite("hero.png", {1, 0, 0});
  sr->sprite.size = {2, 1};
  sr->sprite.pivot = {0, 0};
  sr->sprite.uv = {0.25f, 0, 0.5f, 1};
  sr->color = Color::Hex(0xFF0000, 0.5f);
  sr->transform().SetLocalScale({0.5f, 3, 1});
  // The height follows the scale's y even though world y points at the camera here, because the
  // sprite is drawn upright on the screen. back() is the sprite, as the fill comes first and no
  // canvas pass is added.
  const DrawCommand* c = &rs.Build().commands().back();
  // pivot bottom-left at (1068, 540); 2*0.5 units wide, 1*3 units high
  EXPECT_NEAR(c->corners[0].x, 1068, 1e-3f);
  EXPECT_NEAR(c->corners[0].y, 540 - 324, 1e-3f);
  EXPECT_NEAR(c->corners[2].x, 1068 + 108, 1e-3f);
  EXPECT_NEAR(c->corners[2].y, 540, 1e-3f);
  EXPECT_EQ(c->uv, (std::array<float, 4>{0.25f, 0, 0.5f, 1}));
  EXPECT_EQ(c->color, Color::Hex(0xFF0000, 0.5f));

  // The first and third uv values are the horizontal ones, and a flip swaps them: 0.25 and 0.5
  // become 0.5 and 0.25. c is fetched again after each Build, since the old pointer leads into a
  // list that has been rebuilt.
  sr->flipX = true;
  c = &rs.Build().commands().back();
  EXPECT_EQ(c->uv, (std::array<float, 4>{0.5f, 0, 0.25f, 1}));
  // flipX is still set, so the negative scale is a second flip and the two cancel out.
  sr->transform().SetLocalScale({-0.5f, 3, 1});  // a mirrored object flips back
  c = &rs.Build().commands().back();
  EXPECT_EQ(c->uv, (std::array<float, 4>{0.25f, 0, 0.5f, 1}));
  EXPECT_NEAR(c->corners[0].x, 1068, 1e-3f) << "mirroring keeps the quad where it was";
}

TEST(DrawListTest, AReusedCommandStartsFromTheDefaults) {
  DrawList list;
  // Frames of changing length, so that commands come from last frame's, from
  // older leftovers and from new storage.
  for (size_t count : {3u, 1u, 4u, 0u, 2u, 5u}) {
    // The frame of 4, for example, takes one command used in the frame before, two left over from
    // the frame of 3, and one that is new.
    list.Clear();
    EXPECT_EQ(list.size(), 0u);
    // A default-constructed command serves as the yardstick, so the test holds whatever the
    // default values are.
    const DrawCommand fresh;
    for (size_t i = 0; i < count; ++i) {
      DrawCommand& c = list.Add(DrawKind::Line);
      EXPECT_EQ(c.kind, DrawKind::Line);
      EXPECT_TRUE(c.text.empty());
      EXPECT_TRUE(c.image.empty());
      EXPECT_TRUE(c.points.empty());
      EXPECT_EQ(c.fontSize, fresh.fontSize);
      EXPECT_EQ(c.clipped, fresh.clipped);
      EXPECT_EQ(c.uv, fresh.uv);
      EXPECT_EQ(c.color, fresh.color);
      // Dirty it as a renderer would, for the next frame to clean.
      c.text = "a text too long to sit inside the string itself #" + std::to_string(i);
      c.image = "content/art/some/long/path/to/an/image.svg";
      c.points = {{1, 2}, {3, 4}};
      c.fontSize = 99;
      c.clipped = true;
      c.uv = {1, 1, 0, 0};
      c.color = Color::Black();
    }
    EXPECT_EQ(list.size(), count);
  }
}

TEST(DrawListTest, ADefaultClipHoldsUntilItIsTakenAwayOrTheListIsCleared) {
  DrawList list;
  const Rect viewport{10, 20, 300, 200};
  list.SetDefaultClip(&viewport);
  const DrawCommand& inside = list.Add(DrawKind::Quad);
  EXPECT_TRUE(inside.clipped);
  EXPECT_EQ(inside.clip.x, 10);
  EXPECT_EQ(inside.clip.h, 200);
  list.SetDefaultClip(nullptr);
  EXPECT_FALSE(list.Add(DrawKind::Text).clipped);
  // The clip is set again before Clear because it was just taken away; otherwise the last check
  // would pass even if Clear left the clip in place.
  list.SetDefaultClip(&viewport);
  list.Clear();
  EXPECT_FALSE(list.Add(DrawKind::Quad).clipped) << "a new frame starts unclipped";
}

}  // namespace
}  // namespace mamori
