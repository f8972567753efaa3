/*
 * Drives scene changes through a real engine, one frame at a time, and checks what happens to the
 * time scale, the save file, the loading overlay and the active scene on the way. Each scene
 * registered in SetUp builds a new mover and stores it in the fixture, so a test calls the mover,
 * runs frames until the scene has changed, and can then go on with the mover of the new scene. The
 * last tests cover the lookup of singletons and the game manager that outlives a load.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "game/LastStage.h"
#include "progress/StoreBinding.h"
#include "progress/mbGameManager.h"
#include "progress/mbSceneMover.h"
#include "progress/save.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

struct SceneFlowTest : ::testing::Test {
  test::TempFolder folder;
  const fs::path& dir = folder.path();
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  // Points into the active scene: the old mover goes with its scene, and the builder of the next
  // one replaces the pointer. A copy kept across a load would dangle.
  mbSceneMover* mover = nullptr;
  std::optional<StoreBinding> binding;

  void SetUp() override {
    binding.emplace(dir / "PlayerPrefs.txt", &engine.log(), &engine.clock());
    // This is static and outlives a test, so a stage left by an earlier one would change where
    // Retry goes.
    LastStage::s_lastStageScene.clear();
    // Tests look for these overlays with "(Clone)" after the name given here, the suffix an
    // instantiated resource gets. Just the full-screen one has a Slider for the mover to find.
    engine.resources().Register(mbSceneMover::kFullScreenOverlay, [](Engine& e, Transform* parent) {
      GameObject* root = e.world().Create("Canvas_Loading", parent);
      e.world().Create("Bar", &root->transform())->AddComponent<Slider>();
      return root;
    });
    engine.resources().Register(mbSceneMover::kSmallOverlay, [](Engine& e, Transform* parent) {
      return e.world().Create("Canvas_Loading_NotFullScreen", parent);
    });
    for (const char* name : {"Battle", "01_SelectLevel", "Stage_30", "Stage_02"})
      engine.scenes().Register(name, [this](Engine& e) { mover = e.world().Create("Mover")->AddComponent<mbSceneMover>(); });
    engine.scenes().LoadNow("Battle");
  }
  void TearDown() override {
    // The objects go while the store is still bound, and the binding goes while the engine's log
    // and clock, whose addresses it was given, still exist.
    engine.world().DestroyAll();
    binding.reset();
  }
  // A frame, then the world's check of its own bookkeeping.
  void Frame() {
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(engine.world().Validate());
  }
  // Frames until the scene changes; -1 if it never does within `limit`.
  int FramesUntilScene(const std::string& name, int limit = 30) {
    // The name is compared after each frame, so a scene that is already active gives 1 at once.
    // Tests that want to see a change must ask for a different scene.
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (engine.scenes().ActiveSceneName() == name) return i;
    }
    return -1;
  }
};

TEST_F(SceneFlowTest, LeavingAPausedOrFastBattleEntersTheNextSceneAtScaleOne) {
  // The first pass goes from Battle to the stage select and the second back to Battle, so both
  // wait for a real change of scene.
  for (float scale : {0.0f, 2.0f}) {
    engine.time().SetTimeScale(scale);
    mover->LoadingSceneNotFullScreen(scale == 0 ? "01_SelectLevel" : "Battle");
    EXPECT_EQ(engine.time().timeScale(), 1.0f) << "reset in the frame of the call";
    EXPECT_GT(FramesUntilScene(scale == 0 ? "01_SelectLevel" : "Battle"), 0);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
  }
}

TEST_F(SceneFlowTest, SaveDataIsFlushedBeforeTheLoadStarts) {
  save::Save_ClearFlag("Stage_01", true);
  mover->LoadingSceneNotFullScreen("01_SelectLevel");
  // No frame has run since the call, so the flush must happen inside it and not in the loading
  // routine.
  ReadResult file = Files::ReadAllText(dir / "PlayerPrefs.txt");
  ASSERT_EQ(file.status, ReadStatus::Ok) << "written before any frame ran";
  EXPECT_EQ(file.text, "Stage_01_clear : True : System.Boolean");
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "Battle");
}

TEST_F(SceneFlowTest, FullScreenLoadMovesItsSliderUpToTheSwitch) {
  mover->LoadingScene("01_SelectLevel");
  Slider* slider = mover->m_slider.Get();
  ASSERT_NE(slider, nullptr);
  EXPECT_NE(engine.world().Find("Canvas_Loading(Clone)"), nullptr);
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // More than one frame has to pass, so the slider gets to move before its scene goes. The values
  // must rise strictly: a repeated one fails too.
  EXPECT_GT(FramesUntilScene("01_SelectLevel"), 1);
  ASSERT_FALSE(seen.empty());
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  EXPECT_LE(seen.back(), 1.0f);
  EXPECT_EQ(engine.world().Find("Canvas_Loading(Clone)"), nullptr) << "the overlay went with the old scene";
}

TEST_F(SceneFlowTest, SmallOverlayLoadSetsNoSlider) {
  mover->LoadingSceneNotFullScreen("01_SelectLevel");
  EXPECT_FALSE(mover->m_slider.IsSet());
  EXPECT_NE(engine.world().Find("Canvas_Loading_NotFullScreen(Clone)"), nullptr);
}

TEST_F(SceneFlowTest, AButtonNamedAfterASceneOpensIt) {
  GameObject* button = engine.world().Create("Stage_30");
  mover->LoadingSceneFromAttachGameObjectName(button);
  EXPECT_GT(FramesUntilScene("Stage_30"), 0);
  // The mover is read anew here, since loading Stage_30 has replaced it.
  mover->LoadingSceneNotFullScreenFromAttachGameObjectName(engine.world().Create("Stage_02"));
  EXPECT_GT(FramesUntilScene("Stage_02"), 0);
}

TEST_F(SceneFlowTest, AnUnknownSceneIsAnErrorAndTheBattleGoesOn) {
  engine.time().SetTimeScale(0);
  mover->LoadingScene("Stage_99");
  EXPECT_TRUE(engine.log().Contains(LogLevel::Error, "Stage_99"));
  // The overlay is checked after a frame, so the call may still create one as long as it is gone
  // by then.
  Frame();
  EXPECT_EQ(engine.world().Find("Canvas_Loading(Clone)"), nullptr) << "no overlay left over the scene";
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "Battle");
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(SceneFlowTest, RetryReloadsTheLostStageOrOpensTheStageSelect) {
  mover->Retry();
  EXPECT_GT(FramesUntilScene("01_SelectLevel"), 0) << "nothing lost yet";
  LastStage::s_lastStageScene = "Stage_02";
  mover->Retry();
  EXPECT_GT(FramesUntilScene("Stage_02"), 0);
}

TEST_F(SceneFlowTest, ASecondRequestWhileLoadingMakesASecondOverlayAndLoad) {
  mover->LoadingSceneNotFullScreen("01_SelectLevel");
  mover->LoadingSceneNotFullScreen("Stage_02");
  int overlays = 0;
  for (GameObject* go : engine.world().AllObjects()) overlays += go->name() == "Canvas_Loading_NotFullScreen(Clone)";
  EXPECT_EQ(overlays, 2);
  // The later request decides where the player ends up; whether the stage select becomes active in
  // between is left open.
  EXPECT_GT(FramesUntilScene("Stage_02"), 0);
}

// A mover that can run no routine (its object is inactive, or going this
// frame) still loads: the scene changes, time runs, no overlay stays up.
TEST_F(SceneFlowTest, AMoverThatCannotRunRoutinesStillLoads) {
  struct State {
    const char* what;
    std::function<void(Engine&, mbSceneMover&)> apply;
  };
  const State states[] = {
      {"inactive object", [](Engine&, mbSceneMover& m) { m.gameObject().SetActive(false); }},
      {"object destroyed this frame", [](Engine& e, mbSceneMover& m) { e.Destroy(&m.gameObject()); }},
  };
  struct Entry {
    const char* what;
    std::function<void(mbSceneMover&, const std::string&)> load;
  };
  const Entry entries[] = {
      {"full screen", [](mbSceneMover& m, const std::string& s) { m.LoadingScene(s); }},
      {"small", [](mbSceneMover& m, const std::string& s) { m.LoadingSceneNotFullScreen(s); }},
  };
  // The target alternates between two scenes, so it is never the active one and FramesUntilScene
  // cannot succeed without a load. Each load also supplies a fresh mover for the next pass to
  // disable or destroy.
  std::string target = "01_SelectLevel";
  for (const State& state : states)
    for (const Entry& entry : entries) {
      SCOPED_TRACE(std::string(state.what) + ", " + entry.what);
      engine.time().SetTimeScale(0);
      state.apply(engine, *mover);
      entry.load(*mover, target);
      EXPECT_EQ(engine.time().timeScale(), 1.0f);
      EXPECT_GT(FramesUntilScene(target), 0);
      EXPECT_EQ(engine.time().timeScale(), 1.0f);
      for (GameObject* go : engine.world().AllObjects()) EXPECT_EQ(go->name().find("Canvas_Loading"), std::string::npos);
      target = target == "01_SelectLevel" ? "Stage_02" : "01_SelectLevel";
    }
}

struct Lonely : mbSingleton<Lonely> {};

TEST_F(SceneFlowTest, SingletonReportsItsAbsenceOnEveryRead) {
  EXPECT_EQ(Lonely::Instance(engine), nullptr);
  // A failed lookup is not remembered as settled: the second read searches and logs again, giving
  // two errors.
  EXPECT_EQ(Lonely::Instance(engine), nullptr);
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 2);
  EXPECT_TRUE(engine.log().Contains(LogLevel::Error, "Lonelyis nothing"));
  Lonely* one = engine.world().Create("one")->AddComponent<Lonely>();
  EXPECT_EQ(Lonely::Instance(engine), one);
  engine.Destroy(&one->gameObject());
  Frame();
  Lonely* two = engine.world().Create("two")->AddComponent<Lonely>();
  EXPECT_EQ(Lonely::Instance(engine), two) << "a destroyed instance is searched again";
}

TEST_F(SceneFlowTest, TheFirstGameManagerSurvivesLoadsAndLaterCopiesGo) {
  engine.scenes().Register("WithManager", [](Engine& e) {
    e.world().Create("GameManager")->AddComponent<mbGameManager>();
  });
  engine.scenes().LoadNow("WithManager");
  mbGameManager* first = mbGameManager::Instance(engine);
  ASSERT_NE(first, nullptr);
  // Runs the same builder again, which creates a second manager. No frame follows, so the copy has
  // to be gone when LoadNow returns.
  engine.scenes().LoadNow("WithManager");
  EXPECT_EQ(mbGameManager::Instance(engine), first);
  int managers = 0;
  for (GameObject* go : engine.world().AllObjects()) managers += go->GetComponent<mbGameManager>() != nullptr;
  EXPECT_EQ(managers, 1) << "the new scene's copy is gone before its first frame";
}

}  // namespace
}  // namespace mamori
