#pragma once
// A battle on the small test field with the scripted ad service, a recording
// share facility and the data folder set to the test's folder; its stages
// end in a clear with the rank asked for. Shared by the economy tests.
#include <memory>
#include <string>

#include "battle/BattleHash.h"
#include "content/MameBonusScreen.h"
#include "economy/GoogleAds.h"
#include "economy/mbMameBonus.h"
#include "platform/services/PersistentData.h"
#include "platform/services/RewardedAds.h"
#include "platform/services/ScriptedAdService.h"
#include "platform/services/Share.h"
#include "tests/battle/BattleWorld.h"

namespace mamori::test {

class BonusWorld : public BattleWorld {
 protected:
  ScriptedAdService* ads = nullptr;
  RecordingShareService* shares = nullptr;

  void SetUp() override {
    BattleWorld::SetUp();
    auto service = std::make_unique<ScriptedAdService>();
    ads = service.get();
    engine.Service<RewardedAds>().SetService(std::move(service));
    auto recording = std::make_unique<RecordingShareService>();
    shares = recording.get();
    engine.Service<Sharing>().SetService(std::move(recording));
    engine.Service<PersistentData>().SetPath(folder.path());
  }

  // One still enemy in the last wave, `breakThroughs` sent onto the goal before it.
  StageData ClearStage(const std::string& name, int breakThroughs = 0) {
    StageData s = SmallStage(name);
    if (breakThroughs > 0)
      s.waves.m_waves.push_back(MakeWave(1, EntryPoint::One, Copies(breakThroughs, "Test/Still"), 0.25f));
    s.waves.m_waves.push_back(MakeWave(1, EntryPoint::Zero, {"Test/Still"}, 0.25f));
    return s;
  }

  // Plays the loaded stage to its clear, with `beans` in the battle's count.
  void ClearWith(int beans, int breakThroughs = 0) {
    ASSERT_TRUE(RunUntil([&] {
      return generator()->IsLastEnemyGenerate() && manager()->m_breakThroughEnemyCount == breakThroughs &&
             LiveEnemies().size() == 1;
    }));
    Frame();
    screen()->tempGetMameNum = beans;
    LiveEnemies().front()->DecrementHP(1000);
    ASSERT_TRUE(manager()->m_isClear);
  }

  GameObject* BonusScreen() { return engine.world().Find("Canvas_MameBonus(Clone)"); }
  mbMameBonus* Bonus() {
    GameObject* s = BonusScreen();
    return s ? s->GetComponent<mbMameBonus>() : nullptr;
  }
  GoogleAds* Ads() { return GoogleAds::Instance(engine); }
  int SavedBeans() { return Entry<int32_t>(SavedFile(), "MameNum").value_or(0); }
  int LogCount(const std::string& fragment) {
    int n = 0;
    for (const LogEntry& e : engine.log().Entries()) n += e.text.find(fragment) != std::string::npos;
    return n;
  }
};

}  // namespace mamori::test
