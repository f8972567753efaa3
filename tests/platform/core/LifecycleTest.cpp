#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace mamori {
namespace {

// Writes every hook it receives into a shared journal.
class Probe : public Component {
 public:
  explicit Probe(std::vector<std::string>* journal, std::string tag = "p") : journal_(journal), tag_(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnSceneLoaded(const std::string& scene) override { Note("OnSceneLoaded " + scene); }

 private:
  void Note(const std::string& hook) { journal_->push_back(tag_ + ":" + hook); }
  std::vector<std::string>* journal_;
  std::string tag_;
};

// Only per-frame hooks, no Start: nothing should make it run earlier than a Probe.
class FrameProbe : public Component {
 public:
  FrameProbe(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  void Update() override { journal_->push_back(tag_ + ":Update"); }
  void LateUpdate() override { journal_->push_back(tag_ + ":LateUpdate"); }

 private:
  std::vector<std::string>* journal_;
  std::string tag_;
};

// Creates one Probe and one FrameProbe in its first Update, then notes its frames.
class Spawner : public Component {
 public:
  explicit Spawner(std::vector<std::string>* journal) : journal_(journal) {}
  void Update() override {
    journal_->push_back("frame");
    if (spawned_) return;
    spawned_ = true;
    world().Create("with start")->AddComponent<Probe>(journal_, "s");
    world().Create("without start")->AddComponent<FrameProbe>(journal_, "f");
  }

 private:
  std::vector<std::string>* journal_;
  bool spawned_ = false;
};

struct LifecycleTest : ::testing::Test {
  std::vector<std::string> journal;  // outlives the engine, whose shutdown still writes to it
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  // A frame, then the world's check of its own bookkeeping.
  void Frame() {
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(engine.world().Validate());
  }
};

// Turns its object back on from its own OnDisable (a panel that refuses to close).
class Reopener : public Component {
 public:
  void OnDisable() override {
    if (!reopened_) {
      reopened_ = true;
      gameObject().SetActive(true);
    }
  }

 private:
  bool reopened_ = false;
};

// The inner SetActive(true) has brought every hook back on; the outer one
// must not go on switching the rest off under an active object.
TEST_F(LifecycleTest, AHookThatTurnsItsObjectBackOnLeavesItWhollyActive) {
  GameObject* go = engine.world().Create("panel");
  go->AddComponent<Reopener>();
  go->AddComponent<Probe>(&journal, "b");
  GameObject* child = engine.world().Create("child", &go->transform());
  child->AddComponent<Probe>(&journal, "c");
  Frame();
  journal.clear();
  go->SetActive(false);
  EXPECT_TRUE(go->activeInHierarchy());
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_TRUE(journal.empty()) << "nothing else was switched off: " << journal.front();
  Frame();
}

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder) {
  GameObject* go = engine.world().Create("probe");
  go->AddComponent<Probe>(&journal);
  Frame();
  Frame();
  go->SetActive(false);
  go->SetActive(true);
  engine.Destroy(go);
  Frame();
  const std::vector<std::string> expected = {
      "p:Awake",     "p:OnEnable",   "p:Start",     "p:Update",    "p:LateUpdate", "p:Update",
      "p:LateUpdate", "p:OnDisable", "p:OnEnable", "p:Update",     "p:LateUpdate", "p:OnDisable",
      "p:OnDestroy"};
  EXPECT_EQ(journal, expected);
}

// One rule whether or not a component has Start, wherever in the frame it is
// made: it starts and first updates in the next frame.
TEST_F(LifecycleTest, AComponentMadeDuringAFrameFirstUpdatesInTheNextOne) {
  engine.world().Create("spawner")->AddComponent<Spawner>(&journal);
  Frame();
  Frame();
  const std::vector<std::string> expected = {
      "frame", "s:Awake", "s:OnEnable",                              // first frame: created, awake, no Update
      "s:Start", "frame", "s:Update", "f:Update", "s:LateUpdate", "f:LateUpdate"};  // next frame
  EXPECT_EQ(journal, expected);

  // Made by an input handler, before the frame's Start step: the same.
  std::vector<std::string> tapped;
  Engine other{EngineConfig{.seed = 1, .logEcho = false}};
  bool made = false;
  other.AddPhaseHook(Phase::Input, [&] {
    if (std::exchange(made, true)) return;
    other.world().Create("with start")->AddComponent<Probe>(&tapped, "s");
    other.world().Create("without start")->AddComponent<FrameProbe>(&tapped, "f");
  });
  other.Tick(1.0 / 60);
  EXPECT_EQ(tapped, (std::vector<std::string>{"s:Awake", "s:OnEnable"}));
  other.Tick(1.0 / 60);
  EXPECT_EQ(tapped, (std::vector<std::string>{"s:Awake", "s:OnEnable", "s:Start", "s:Update", "f:Update",
                                              "s:LateUpdate", "f:LateUpdate"}));
  EXPECT_TRUE(other.world().Validate());
}

// Leavers leave holes in the update lists that are closed up only now and
// then: every frame the live ones update once each, in the order they joined.
TEST_F(LifecycleTest, UpdatesKeepTheJoiningOrderWhileMembersComeAndGo) {
  std::vector<std::pair<std::string, GameObject*>> live;  // in joining order
  int made = 0;
  auto make = [&] {
    const std::string tag = "c" + std::to_string(made++);
    GameObject* go = engine.world().Create(tag);
    go->AddComponent<FrameProbe>(&journal, tag);
    live.emplace_back(tag, go);
  };
  for (int i = 0; i < 12; ++i) make();
  Frame();
  Random random(7);
  for (int frame = 0; frame < 30; ++frame) {
    // Some frames lose many (past half of the list), most a few or none.
    const int leaving = frame % 10 == 4 ? static_cast<int>(live.size()) * 2 / 3 : random.Range(0, 3);
    for (int k = 0; k < leaving && !live.empty(); ++k) {
      const int i = random.Range(0, static_cast<int>(live.size()));
      engine.Destroy(live[static_cast<size_t>(i)].second);
      live.erase(live.begin() + i);
    }
    for (int k = random.Range(0, 4); k > 0; --k) make();
    Frame();  // the leavers go at its end; the newcomers start in it
    journal.clear();
    Frame();
    std::vector<std::string> expected;
    for (const auto& [tag, go] : live) expected.push_back(tag + ":Update");
    for (const auto& [tag, go] : live) expected.push_back(tag + ":LateUpdate");
    ASSERT_EQ(journal, expected) << "frame " << frame;
  }
}

TEST_F(LifecycleTest, BuildScopeDelaysAwakeUntilTheWholeHierarchyExists) {
  {
    World::BuildScope scope(engine.world());
    GameObject* parent = engine.world().Create("parent");
    parent->AddComponent<Probe>(&journal, "parent");
    GameObject* child = engine.world().Create("child", &parent->transform());
    child->AddComponent<Probe>(&journal, "child");
    EXPECT_TRUE(journal.empty());
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"parent:Awake", "parent:OnEnable", "child:Awake", "child:OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesWhenFirstActivated) {
  GameObject* go;
  {
    World::BuildScope scope(engine.world());
    go = engine.world().Create("sleeper");
    go->AddComponent<Probe>(&journal);
    go->SetActive(false);
  }
  Frame();
  EXPECT_TRUE(journal.empty());
  go->SetActive(true);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartWaitsForEnable) {
  GameObject* go = engine.world().Create("probe");
  Probe* probe = go->AddComponent<Probe>(&journal);
  probe->SetEnabled(false);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:OnDisable"}));
  journal.clear();
  probe->SetEnabled(true);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"p:OnEnable", "p:Start", "p:Update", "p:LateUpdate"}));
}

TEST_F(LifecycleTest, SceneLoadTellsSurvivorsAndEndsTheRest) {
  engine.scenes().Register("A", [&](Engine& e) { e.world().Create("a")->AddComponent<Probe>(&journal, "a"); });
  engine.scenes().Register("B", [&](Engine& e) { e.world().Create("b")->AddComponent<Probe>(&journal, "b"); });
  engine.scenes().LoadNow("A");
  GameObject* keeper = engine.world().Create("keeper");
  keeper->AddComponent<Probe>(&journal, "k");
  engine.world().DontDestroyOnLoad(keeper);
  journal.clear();
  engine.scenes().LoadNow("B");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy", "b:Awake", "b:OnEnable",
                                               "k:OnSceneLoaded B", "b:OnSceneLoaded B"}));
  EXPECT_NE(engine.world().Find("keeper"), nullptr);
  EXPECT_EQ(engine.world().Find("a"), nullptr);
  EXPECT_TRUE(engine.world().Validate());
}

}  // namespace
}  // namespace mamori
