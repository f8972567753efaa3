/*
 * Builds a small story scene and drives it frame by frame, so that tests can watch the player from
 * outside. SetUp only registers templates and scenes. A test then calls Pages, edits the sections
 * or withEnding, and calls Start, which loads "Story" and so runs Build; Build reads those
 * settings, so they must be in place by then. It also stores handles to the new objects in the
 * fixture for the checks. After that the frame helpers advance the engine, and the lookup helpers
 * list objects while leaving out those already marked for destruction.
 */
#pragma once
// A story scene built by hand for the player's tests: the five character
// roots, a background root, the window, the buttons' objects, the cover and
// (when asked) an ending canvas, with small templates for backgrounds and
// characters and a skeleton of two skins and two animations.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/SkeletonLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextReveal.h"
#include "platform/ui/UIFactory.h"
#include "progress/mbSceneMover.h"
#include "story/mb2dDemoManager.h"
#include "tests/platform/audio/TestWav.h"

namespace mamori::test {

namespace fs = std::filesystem;
// Taken from a compile definition, so finding the content does not depend on the directory the
// tests are run from.
inline const fs::path kContent = fs::path(MAMORI_SOURCE_DIR) / "content";

// Two skins, an idle and a talking animation; "talk" nods the head.
inline std::shared_ptr<const SkeletonData> FixtureSkeleton() {
  // "idle" states its duration because its only key is at time 0 and gives it no length. The skins
  // put different images in the same slot, so only the skin name decides which face is shown.
  static const char* kJson = R"({
    "bones": [{"name": "root"}, {"name": "head", "parent": "root", "y": 100}],
    "slots": [{"name": "face", "bone": "head", "attachment": "face"}],
    "skins": {
      "default": {"face": {"face": {"image": "art/ui/circle.svg", "width": 80, "height": 80}}},
      "happy": {"face": {"face": {"image": "art/ui/heart.svg", "width": 80, "height": 80}}}
    },
    "animations": {
      "idle": {"duration": 2, "bones": {"head": {"rotate": [{"time": 0, "angle": 0}]}}},
      "talk": {"bones": {"head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 10}]}}}
    }
  })";
  const nlohmann::json json = nlohmann::json::parse(kJson);
  return std::make_shared<const SkeletonData>(ReadSkeletonData(DataReader("fixture", json), ContentFolder(kContent)));
}

struct StoryWorld : ::testing::Test {
  // The driver and the clip folder stand before the engine on purpose of order: members are built
  // from top to bottom and destroyed in reverse, so both outlive the engine that uses them. The
  // clip paths below also need wavs to exist first.
  testing::DummyAudioDriver dummy;
  testing::TestWavFolder wavs;
  // The fixed seed makes random draws, such as the strength of a punch, repeat from run to run.
  Engine engine{EngineConfig{.seed = 3, .logEcho = false}};
  std::shared_ptr<const SkeletonData> skeleton = FixtureSkeleton();
  // A page-turn clip shorter than a frame: it sounds in the frame of the tap only.
  std::string pageClip = wavs.Write("page.wav", 441);
  // One second each at 44100 samples a second.
  std::string musicA = wavs.Write("a.wav", 44100);
  std::string musicB = wavs.Write("b.wav", 44100);
  std::string se = wavs.Write("se.wav", 22050);  // half a second

  TwoDdemoSheet sheet;
  bool withEnding = false;
  // RunUntilLoaded waits for this to leave 0, so a test that loads more than once has to set it
  // back first.
  int nextLoads = 0;  // how often the next scene was built

  // Set by Build, like the handles below: null before Start and replaced by each new load. It is a
  // plain pointer, so use it only while that story scene is alive.
  mb2dDemoManager* manager = nullptr;
  Ref<Image> cover, marker;
  Ref<GameObject> window, skipObject, ending, bgRoot;
  std::array<Ref<GameObject>, kCharaPosCount> roots;
  Ref<AudioSource> pageSource;
  Ref<TextReveal> reveal;

  void SetUp() override {
    engine.Service<AudioSystem>().SetContentDir(wavs.dir());
    // Stands in for the loading overlay under the key that mbSceneMover asks for. Overlays counts
    // its copies by this name with "(Clone)" added.
    engine.resources().Register(mbSceneMover::kSmallOverlay, [](Engine& e, Transform* parent) {
      return e.world().Create("Canvas_Loading_NotFullScreen", parent);
    });
    for (const char* bg : {"BG/A", "BG/B"}) {
      engine.resources().Register(bg, [bg](Engine& e, Transform* parent) {
        // Anchored to the whole parent but with a size and position that are not zero, so a test
        // can tell whether the player resets them.
        Image* image = ui::CreateImage(e.world(), bg, parent, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 40}, {-10, 20}});
        return &image->gameObject();
      });
    }
    engine.resources().Register("Chara/Skinned", [this](Engine& e, Transform* parent) {
      RectTransform* rt = ui::CreateRect(e.world(), "Skinned", parent, RectDef::At({0.5f, 0.5f}, {0, 0}, {200, 300}));
      // The skeleton one level down: the player looks through the hierarchy.
      RectTransform* body = ui::CreateRect(e.world(), "Body", rt, RectDef::Stretch());
      auto* g = body->gameObject().AddComponent<SkeletonGraphic>();
      // Both names are set before SetData. "happy" differs from the skin called "default", so a
      // test can tell a skin left as the template has it from one that fell back.
      g->initialSkinName = "happy";
      g->startingAnimation = "idle";
      g->SetData(skeleton);
      return &rt->gameObject();
    });
    engine.resources().Register("Chara/Plain", [](Engine& e, Transform* parent) {
      return &ui::CreateImage(e.world(), "Plain", parent, RectDef::At({0.5f, 0.5f}, {0, 0}, {200, 300}))->gameObject();
    });
    // The builder counts its own runs, so nextLoads tells how many loads really happened and not
    // how many were asked for.
    engine.scenes().Register("Next", [this](Engine& e) {
      ++nextLoads;
      e.world().Create("NextScene");
    });
    engine.scenes().Register("Story", [this](Engine& e) { Build(e); });
  }

  // Empties the world while the fixture's members still exist. GoogleTest calls this before their
  // destructors run.
  void TearDown() override { engine.world().DestroyAll(); }

  static Section Page(std::string message, std::vector<ShowChara> charas = {}) {
    Section s;
    s.m_message = std::move(message);
    s.m_showChara = std::move(charas);
    return s;
  }
  static ShowChara Chara(CharaPos pos, std::string path = "Chara/Plain") {
    ShowChara c;
    c.m_chara = std::move(path);
    c.m_pos = pos;
    return c;
  }
  // A sheet of `n` pages, each a short message.
  void Pages(int n) {
    sheet.m_nextScene = "Next";
    sheet.m_sections.clear();
    for (int i = 0; i < n; ++i) sheet.m_sections.push_back(Page("page " + std::to_string(i)));
  }

  // Runs on each load of "Story", so one test can start several times with a different sheet. The
  // `ending` handle is set only when withEnding is on and should be read only then.
  void Build(Engine& e) {
    World& world = e.world();
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    Transform* root = &canvas->transform();
    GameObject* go = world.Create("2dDemoManager");
    // Put on the manager's own object and not assigned to m_pageSE, which is the case the player's
    // fallback has to handle.
    auto* source = go->AddComponent<AudioSource>();
    source->clip = e.Service<AudioSystem>().LoadClip(pageClip);
    go->AddComponent<mbSceneMover>();
    bgRoot = &ui::CreateRect(world, "BGRoot", root, RectDef::Stretch())->gameObject();
    // Root i goes to index i, matching the root numbers that PlaceOf returns. All five stand at
    // the same spot, so a character's place on the stage comes from its local offset alone.
    for (int i = 0; i < kCharaPosCount; ++i)
      roots[static_cast<size_t>(i)] =
          &ui::CreateRect(world, "Root" + std::to_string(i), root, RectDef::At({0.5f, 0}, {0, 200}, {0, 0}))
               ->gameObject();
    Image* w = ui::CreateImage(world, "Window", root, RectDef::At({0.5f, 0}, {0, 150}, {1600, 300}));
    Text* speaker = ui::CreateText(world, "Speaker", &w->transform(), RectDef::At({0, 1}, {200, 0}, {300, 60}), "");
    Text* message = ui::CreateText(world, "Message", &w->transform(), RectDef::Stretch(20), "");
    auto* r = message->gameObject().AddComponent<TextReveal>();
    r->charactersPerSecond = 60;  // one a frame
    Image* next = ui::CreateImage(world, "NextTap", &w->transform(), RectDef::At({1, 0}, {-40, 40}, {40, 40}));
    Button* hide = ui::CreateButton(world, "Hide", root, RectDef::At({1, 1}, {-100, -50}, {150, 80}));
    Button* skip = ui::CreateButton(world, "Skip", root, RectDef::At({1, 1}, {-300, -50}, {150, 80}));
    Image* fade = ui::CreateImage(world, "Fade", root, RectDef::Stretch(), Color::Black());
    // The cover stretches over the whole canvas and would otherwise catch the taps meant for the
    // buttons beneath it.
    fade->raycastTarget = false;

    // Added after everything it refers to has been made, and given all its fields before Build
    // returns, so they are complete when the first frame runs.
    auto* m = go->AddComponent<mb2dDemoManager>();
    m->m_sheet = sheet;
    m->m_talkChara = speaker;
    m->m_message = message;
    m->m_FadeInOutImage = fade;
    m->m_charaRoots = roots;
    m->m_bgRoot = bgRoot;
    m->m_messageRoot = &w->gameObject();
    m->m_msgHideBtn = hide;
    m->m_skipBtn = skip;
    m->m_nextTapUI = next;
    if (withEnding) {
      GameObject* end = world.Create("Ending");
      // Hidden from the start, so finding it active later means that the player showed it.
      end->SetActive(false);
      m->m_canvasEnding = end;
      ending = end;
    }
    manager = m;
    cover = fade;
    marker = next;
    window = &w->gameObject();
    skipObject = &skip->gameObject();
    pageSource = source;
    reveal = r;
  }

  // LoadNow has run Build by the time it returns, so the handles can be used on the next line
  // without a tick. A failed assertion here leaves only this helper, not the calling test.
  void Start() { ASSERT_TRUE(engine.scenes().LoadNow("Story")); }
  void Frame() { engine.Tick(1.0 / 60); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames of game time: `seconds` at 60 a second.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

  // The result is a snapshot. Its pointers may be followed only until a later frame destroys the
  // objects, so look them up again after a tick.
  std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* go : engine.world().AllObjects())
      if (go->name() == name && !go->destroyPending()) out.push_back(go);
    return out;
  }
  // The live objects under a root, not counting those going at the frame's end.
  std::vector<GameObject*> Children(GameObject* root) {
    std::vector<GameObject*> out;
    for (Transform* c : root->transform().children())
      if (!c->gameObject().destroyPending()) out.push_back(&c->gameObject());
    return out;
  }
  int Overlays() { return static_cast<int>(Named("Canvas_Loading_NotFullScreen(Clone)").size()); }
  // Frames until the next scene was built (at most `limit`); the most loading
  // overlays seen up at once on the way.
  int RunUntilLoaded(int limit = 180) {
    int most = Overlays();
    for (int i = 0; i < limit && nextLoads == 0; ++i) {
      Frame();
      // Overlays are counted only in frames before the load. A result of 1 means that one was up
      // and that two never showed together, which is how the tests notice a doubled load.
      if (nextLoads == 0) most = std::max(most, Overlays());
    }
    return most;
  }
};

}  // namespace mamori::test
