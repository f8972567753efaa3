#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "presentation/SoundObjects.h"
#include "tests/platform/audio/TestWav.h"

namespace mamori {
namespace {

struct SoundObjectsTest : ::testing::Test {
  testing::DummyAudioDriver dummy;  // before the engine opens the output
  testing::TestWavFolder files;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  AudioSystem& audio = engine.Service<AudioSystem>();
  // One second long, twice the length of the other two. The initialisers run in order, so the
  // clips must stay below files and audio.
  AudioClip* track = audio.LoadClip(files.Write("track.wav", 44100));
  AudioClip* other = audio.LoadClip(files.Write("other.wav", 22050));
  AudioClip* beep = audio.LoadClip(files.Write("beep.wav", 22050));  // half a second

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }
  std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* go : engine.world().AllObjects())
      if (go->name() == name) out.push_back(go);
    return out;
  }
};

TEST_F(SoundObjectsTest, MusicPlaysLoopedOnItsOwnObject) {
  ASSERT_NE(track, nullptr);
  PlayBGM(engine, track, 0.4f);
  auto bgm = Named("BGM_Object");
  ASSERT_EQ(bgm.size(), 1u);
  auto* source = bgm[0]->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip, track);
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.4f);
  Frames(180);  // three times the track's length
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundObjectsTest, ANewTrackReplacesTheOldOneAndNoClipKeepsIt) {
  PlayBGM(engine, track, 1);
  Frames(1);
  // Good only until the frame in which the object is removed, so the last look at it below comes
  // before that tick.
  AudioSource* first = engine.world().Find("BGM_Object")->GetComponent<AudioSource>();

  // Asking for no clip is not a stop: the current music plays on.
  PlayBGM(engine, nullptr, 1);
  Frames(1);
  ASSERT_EQ(Named("BGM_Object").size(), 1u);
  EXPECT_TRUE(first->isPlaying());

  PlayBGM(engine, other, 0.5f);
  EXPECT_FALSE(first->isPlaying());  // silenced at once, gone at the end of the frame
  PlayBGM(engine, track, 0.7f);      // twice in one frame still leaves one
  Frames(1);
  auto bgm = Named("BGM_Object");
  ASSERT_EQ(bgm.size(), 1u);
  auto* source = bgm[0]->GetComponent<AudioSource>();
  EXPECT_EQ(source->clip, track);
  EXPECT_FLOAT_EQ(source->volume, 0.7f);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundObjectsTest, AnEffectPlaysOnceAndItsObjectGoesAfterTheClipsLength) {
  // Without a clip no object is made at all.
  PlaySE(engine, nullptr, 1);
  EXPECT_TRUE(Named("SE_Object").empty());

  PlaySE(engine, beep, 0.3f);
  // The second effect starts 10 frames after the first. Half a second is 30 frames, so the first
  // goes at frame 30 and the second at frame 40.
  Frames(10);
  PlaySE(engine, beep, 0.6f);
  auto se = Named("SE_Object");
  ASSERT_EQ(se.size(), 2u);
  auto* source = se[1]->GetComponent<AudioSource>();
  EXPECT_EQ(source->clip, beep);
  EXPECT_FALSE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.6f);
  EXPECT_TRUE(source->isPlaying());
  Frames(20);  // the first one's half second is over
  EXPECT_EQ(Named("SE_Object").size(), 1u);
  // Frame 39: the second effect has had 29 of its 30 frames and must still be there; the next tick
  // removes it.
  Frames(9);
  EXPECT_EQ(Named("SE_Object").size(), 1u);
  Frames(1);
  EXPECT_TRUE(Named("SE_Object").empty());
}

// The battle's double speed and its pause change game time, not how long a sound lasts.
TEST_F(SoundObjectsTest, AnEffectLastsItsClipInRealTimeAtDoubleSpeedAndPaused) {
  for (float scale : {2.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    engine.time().SetTimeScale(scale);
    PlaySE(engine, beep, 1);  // half a second
    AudioSource* source = Named("SE_Object").back()->GetComponent<AudioSource>();
    Frames(28);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Named("SE_Object").size(), 1u);
    Frames(3);
    EXPECT_TRUE(Named("SE_Object").empty());
  }
}

// Ten hits in a burst: never more than three are heard, the newest always,
// and another clip is not cut.
TEST_F(SoundObjectsTest, TenOfOneEffectAtOnceSoundAsThreeAndTheNewestIsHeard) {
  PlaySE(engine, other, 1);
  AudioSource* otherVoice = Named("SE_Object")[0]->GetComponent<AudioSource>();
  auto beepsHeard = [&] {
    int n = 0;
    for (GameObject* go : Named("SE_Object")) {
      auto* source = go->GetComponent<AudioSource>();
      n += source->clip == beep && source->isPlaying();
    }
    return n;
  };
  for (int i = 0; i < 10; ++i) {
    PlaySE(engine, beep, 1);
    SCOPED_TRACE(i);
    EXPECT_EQ(beepsHeard(), std::min(i + 1, kMaxVoicesPerEffect));
    AudioSource* newest = Named("SE_Object").back()->GetComponent<AudioSource>();
    EXPECT_EQ(newest->clip, beep);
    EXPECT_TRUE(newest->isPlaying());
    if (i % 3 == 0) Frames(1);  // some in the same frame, some a frame apart
  }
  EXPECT_TRUE(otherVoice->isPlaying());
  Frames(1);
  EXPECT_EQ(Named("SE_Object").size(), 1u + kMaxVoicesPerEffect) << "the cut voices' objects are gone";
}

}  // namespace
}  // namespace mamori
