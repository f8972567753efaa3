// Every screen has its music, each loop long enough not to wear, and every
// effect the game plays is a shipped clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/StageData.h"
#include "content/Content.h"
#include "content/FriendUiTemplates.h"
#include "content/LevelUpRoomScene.h"
#include "content/MameFarmScene.h"
#include "content/MenuScenes.h"
#include "content/SceneMusic.h"
#include "content/StageSelectScene.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "presentation/EffectSounds.h"
#include "presentation/SoundObjects.h"

namespace mamori {
namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(MAMORI_SOURCE_DIR) / "content";
// Compared with "at least", so a loop of exactly this length passes.
constexpr float kShortestLoop = 30;

struct SoundContentTest : ::testing::Test {
  // Members are destroyed in reverse order, so this scope also outlasts the engine.
  AudioSystem::SilentScope silent;  // before the engine
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  // Bound from the engine, so it has to be declared after it.
  AudioSystem& audio = engine.Service<AudioSystem>();
  void SetUp() override {
    RegisterContent(engine, kContent);
    audio.SetContentDir(kContent);
  }
  void TearDown() override { engine.world().DestroyAll(); }

  // Objects waiting for destruction are skipped, so that what a scene change leaves behind is not
  // counted with the new scene's sounds. An object of that name without an AudioSource would give
  // a null entry, which the callers do not expect.
  std::vector<AudioSource*> Named(const char* name) {
    std::vector<AudioSource*> out;
    for (GameObject* go : engine.world().AllObjects())
      if (go->name() == name && !go->destroyPending()) out.push_back(go->GetComponent<AudioSource>());
    return out;
  }
};

TEST_F(SoundContentTest, EachMenuScenePlaysItsOwnLongLoop) {
  const std::map<std::string, std::string> scenes = {{kTitleScene, music::kTitle},
                                                     {kStageSelectScene, music::kStageSelect},
                                                     {kLevelUpRoomScene, music::kLevelUpRoom},
                                                     {kMameFarmScene, music::kFarm},
                                                     {kGameOverScene, music::kGameOver}};
  std::set<const AudioClip*> tracks;
  for (const auto& [scene, clip] : scenes) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine.scenes().LoadNow(scene));
    engine.Tick(1.0 / 60);
    const std::vector<AudioSource*> music = Named(kBGMObjectName);
    // Exactly one: music still running from the scene loaded before would make it two.
    ASSERT_EQ(music.size(), 1u);
    ASSERT_NE(music[0]->clip, nullptr);
    // Compared by pointer, which works as long as LoadClip hands back the same object for a path
    // that is already loaded. The set of tracks below rests on the same rule.
    EXPECT_EQ(music[0]->clip, audio.LoadClip(clip));
    EXPECT_TRUE(music[0]->loop);
    EXPECT_EQ(music[0]->group, AudioGroup::Music);
    EXPECT_TRUE(music[0]->isPlaying());
    EXPECT_GE(music[0]->clip->length(), kShortestLoop);
    tracks.insert(music[0]->clip);
  }
  EXPECT_EQ(tracks.size(), scenes.size()) << "a scene plays another's music";
}

TEST_F(SoundContentTest, TheGameOverIsHeardOnItsOwnScene) {
  ASSERT_TRUE(engine.scenes().LoadNow(kGameOverScene));
  engine.Tick(1.0 / 60);
  bool heard = false;
  // Several effects may be sounding at once, so it is enough that one of the sources holds this
  // clip and is playing.
  for (AudioSource* se : Named(kSEObjectName)) heard |= se->clip == audio.LoadClip(sfx::kGameOver) && se->isPlaying();
  EXPECT_TRUE(heard);
}

// Battle music by the field's theme, with tracks of their own for the tenth,
// twentieth and thirtieth stages and one for the secret stages.
TEST_F(SoundContentTest, EveryStagePlaysALongBattleLoopAndTheBigStagesTheirOwn) {
  // Turned round, from track to the stages that use it, so that the checks below can ask both how
  // many tracks there are and who shares one.
  std::map<std::string, std::set<std::string>> stagesByTrack;
  for (const auto& entry : fs::directory_iterator(kContent / "stages")) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    const StageData stage = LoadStageData(entry.path(), kContent);
    AudioClip* track = audio.LoadClip(stage.waves.m_sound.m_bgm);
    ASSERT_NE(track, nullptr) << stage.waves.m_sound.m_bgm;
    EXPECT_GE(track->length(), kShortestLoop);
    stagesByTrack[stage.waves.m_sound.m_bgm].insert(name);
    // The music may differ from stage to stage, but the sound that starts a wave is the same for
    // all of them.
    for (const Wave& wave : stage.waves.m_waves) EXPECT_EQ(wave.m_sound.m_se, sfx::kWaveStart);
  }
  // Ten tracks exactly. A new stage may reuse a field theme, but one that brings a track of its
  // own changes the count and fails here.
  ASSERT_EQ(stagesByTrack.size(), 6u + 4u) << "six field themes, three big stages, the secret ones";
  for (const char* big : {"Stage_10", "Stage_20", "Stage_30"}) {
    SCOPED_TRACE(big);
    bool alone = false;
    // The whole set is compared, so sharing is caught: if Stage_11 also used Stage_10's track, the
    // set would hold two names and no longer equal the one with Stage_10 alone.
    for (const auto& [track, stages] : stagesByTrack) alone |= stages == std::set<std::string>{big};
    EXPECT_TRUE(alone);
  }
  // The same comparison for a group: the three secret stages must share one track, and no other
  // stage may use it.
  bool secret = false;
  for (const auto& [track, stages] : stagesByTrack)
    secret |= stages == std::set<std::string>{"Stage_EX1", "Stage_EX2", "Stage_EX3"};
  EXPECT_TRUE(secret);
}

TEST_F(SoundContentTest, EveryEffectTheGamePlaysIsAShortShippedClip) {
  std::vector<std::string> effects = {sfx::kButton,      sfx::kPlace,     sfx::kEnemyDie, sfx::kBeanDrop,
                                      sfx::kLifeLost,    sfx::kWaveStart, sfx::kClear,    sfx::kGameOver,
                                      sfx::kBeansGained, sfx::kLevelUp,   sfx::kHarvest,  kEnhanceSoundClip};
  // Six shots and six hits join the twelve clips above, which makes 24.
  for (int n = 1; n <= 6; ++n) {
    effects.push_back(sfx::ShotClip(n));
    effects.push_back(sfx::HitClip(n));
  }
  // Counts clips by pointer. Two names that lead to the same path collapse into one entry, giving
  // 23 instead of 24; two separate files with equal sound would not be noticed.
  std::set<const AudioClip*> distinct;
  for (const std::string& path : effects) {
    SCOPED_TRACE(path);
    AudioClip* clip = audio.LoadClip(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.03f);
    EXPECT_LT(clip->length(), 3.0f);
    distinct.insert(clip);
  }
  EXPECT_EQ(distinct.size(), effects.size()) << "two events share a clip";
}

}  // namespace
}  // namespace mamori
