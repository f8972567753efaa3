#pragma once
// A battle on a small test field, played headless frame by frame: the game's
// own scene builder, battle screen and templates, plus test enemies that stand
// still, with the save data bound to a fresh folder. Shared by the battle tests.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "battle/StageData.h"
#include "battle/mbBattleMainCanvasRoot.h"
#include "battle/mbEnemyBehaviour.h"
#include "battle/mbEnemyGenerator.h"
#include "battle/mbInGameManager.h"
#include "content/BattleScene.h"
#include "content/Content.h"
#include "content/EnemyTemplates.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "game/LastStage.h"
#include "progress/StoreBinding.h"
#include "progress/PrefsFormat.h"
#include "tests/support/TempFolder.h"

namespace mamori::test {

// Exact in binary, so game time adds up without rounding and a wait ends on
// the very frame it is due.
inline constexpr double kStep = 1.0 / 64;

// Enemies that never walk ("Test/Still...") and one that does.
inline std::vector<EnemyKind> TestEnemyKinds() {
  auto kind = [](const char* path, float hp, int cost, float speed) {
    EnemyKind k;
    k.templatePath = path;
    k.m_name = path;
    k.sprite = "art/enemies/enemy_slime.svg";
    k.m_hp = hp;
    k.m_cost = cost;
    k.m_speed = speed;
    return k;
  };
  return {kind("Test/Still", 100, 10, 0), kind("Test/Still250", 250, 25, 0), kind("Test/Still40", 40, 4, 0),
          kind("Test/Walker", 100, 10, 2)};
}

// The goal stands at (8, 0). Entry 0 is far left; entry 1 is on the goal, so an
// enemy sent there breaks through on its first frame; entry 2 is right of the
// goal (it walks towards -x); entry 3 is lower left.
inline StageData SmallStage(const std::string& name) {
  StageData s;
  s.name = name;
  s.m_life = 20;
  s.m_cost = 300;
  s.m_nextScene = "01_SelectLevel";
  s.m_unlockStageName = name + "_next";
  s.field.groundSize = {20, 12};
  s.field.walkable = {{{-10, -5}, {10, -5}, {10, 5}, {-10, 5}}};
  s.field.goal = {8, 0};
  s.field.entryPoints = {glm::vec2{-8, 0}, glm::vec2{8, 0}, glm::vec2{9, 3.5f}, glm::vec2{-8, -4}};
  s.field.cameraPosition = {0, 20, 0};
  s.field.cameraOrthographicSize = 6.5f;
  return s;
}

inline Wave MakeWave(float delay, EntryPoint entry, std::vector<std::string> enemies, float interval = 1) {
  Wave w;
  w.m_delayTimeSec = delay;
  w.m_entryPoint = entry;
  w.m_entrySpeed = interval;
  w.m_enemy = std::move(enemies);
  return w;
}

inline std::vector<std::string> Copies(int n, const std::string& path) {
  return std::vector<std::string>(static_cast<size_t>(n), path);
}

class BattleWorld : public ::testing::Test {
 protected:
  // No sound device: a battle test then has no audio thread to wait for at its end.
  AudioSystem::SilentScope silent;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  TempFolder folder;
  std::optional<StoreBinding> binding;

  void SetUp() override {
    binding.emplace(folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
    LastStage::s_lastStageScene.clear();
    RegisterContent(engine, ContentDir());
    RegisterEnemyTemplates(engine, TestEnemyKinds());
    engine.Service<AudioSystem>().SetContentDir(ContentDir());
  }
  void TearDown() override {
    engine.world().DestroyAll();
    binding.reset();
  }

  static std::string ContentDir() { return std::string(MAMORI_SOURCE_DIR) + "/content"; }

  // Registers a scene built from the stage as it is when the scene loads.
  void AddStage(const StageData& stage) {
    stages_[stage.name] = stage;
    const std::string name = stage.name;
    engine.scenes().Register(name, [this, name](Engine& e) { BuildBattleScene(e, stages_.at(name)); });
  }
  StageData& Stage(const std::string& name) { return stages_.at(name); }
  // Builds the stage's scene now; its first frame is the next Frame().
  void Play(const StageData& stage) {
    AddStage(stage);
    ASSERT_TRUE(engine.scenes().LoadNow(stage.name));
  }

  void Frame() { engine.Tick(kStep); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames for about this much game time at the current time scale.
  void Seconds(double seconds) {
    const double end = engine.time().time() + seconds - kStep * 0.25;
    while (engine.time().time() < end) Frame();
  }
  // Frames until `done` holds after one; false if it does not within `limit` game seconds.
  bool RunUntil(const std::function<bool()>& done, double limit = 60) {
    const double end = engine.time().time() + limit;
    while (engine.time().time() < end) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  double Now() const { return engine.time().time(); }
  double RealNow() const { return engine.time().realtimeSinceStartup(); }

  template <class T>
  T* OnManagerObject() {
    GameObject* go = engine.world().Find("InGameManager");
    return go ? go->GetComponent<T>() : nullptr;
  }
  mbInGameManager* manager() { return OnManagerObject<mbInGameManager>(); }
  mbEnemyGenerator* generator() { return OnManagerObject<mbEnemyGenerator>(); }
  mbBattleMainCanvasRoot* screen() { return manager() ? manager()->m_bmcr.Get() : nullptr; }

  // Every enemy on the field, destroyed ones of this frame included.
  std::vector<mbEnemyBehaviour*> Enemies() {
    std::vector<mbEnemyBehaviour*> out;
    for (GameObject* go : engine.world().FindAllWithTag("Enemy"))
      if (auto* e = go->GetComponent<mbEnemyBehaviour>()) out.push_back(e);
    return out;
  }
  std::vector<mbEnemyBehaviour*> LiveEnemies() {
    std::vector<mbEnemyBehaviour*> out;
    for (mbEnemyBehaviour* e : Enemies())
      if (!e->gameObject().destroyPending()) out.push_back(e);
    return out;
  }
  // Objects of that name, destroyed ones of this frame left out.
  int CountNamed(const std::string& name) {
    int n = 0;
    for (GameObject* go : engine.world().AllObjects()) n += go->name() == name && !go->destroyPending();
    return n;
  }

  static void Click(GameObject* go) {
    ASSERT_NE(go, nullptr);
    Button* button = go->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << go->name();
    button->onClick.Invoke();
  }
  static void Click(Button* button) {
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
  }

  // A finger on the centre of a UI object, through the pointer: down in one frame, up in the next.
  void Tap(GameObject* go) {
    ASSERT_NE(go, nullptr);
    auto* rect = dynamic_cast<RectTransform*>(&go->transform());
    ASSERT_NE(rect, nullptr) << go->name();
    const Rect r = rect->screenBounds();
    TapAt({r.x + r.w / 2, r.y + r.h / 2});
  }
  // A finger on a screen point: down in one frame, up at the same point in the next.
  void TapAt(glm::vec2 at) {
    Pointer& pointer = engine.Service<Pointer>();
    pointer.BeginFrame();
    pointer.Press(at);
    Frame();
    pointer.BeginFrame();
    pointer.Release(at);
    Frame();
    pointer.BeginFrame();
  }

  // The save file as it is on disk now.
  PrefsTable SavedFile() const {
    ReadResult file = Files::ReadAllText(folder.path() / "PlayerPrefs.txt");
    if (file.status != ReadStatus::Ok) return {};
    return ParsePrefs(file.text).table;
  }
  template <class T>
  static std::optional<T> Entry(const PrefsTable& table, const std::string& key) {
    auto it = table.find(key);
    if (it == table.end() || !std::holds_alternative<T>(it->second)) return std::nullopt;
    return std::get<T>(it->second);
  }

 private:
  std::map<std::string, StageData> stages_;
};

}  // namespace mamori::test
