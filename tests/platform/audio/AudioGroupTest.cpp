#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "tests/platform/audio/TestWav.h"

namespace mamori {
namespace {

// Music and effects volumes over the sources' own, on the dummy driver so the
// mixer's channel volumes can be read back.
struct AudioGroupTest : ::testing::Test {
  testing::DummyAudioDriver dummy;
  testing::TestWavFolder files;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  AudioSystem& audio = engine.Service<AudioSystem>();
  AudioClip* clip = audio.LoadClip(files.Write("loop.wav", 44100));

  AudioSource* Play(AudioGroup group, float volume) {
    auto* source = engine.world().Create("speaker")->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = true;
    source->group = group;
    source->volume = volume;
    source->Play();
    return source;
  }
  void TearDown() override { engine.world().DestroyAll(); }
};

TEST_F(AudioGroupTest, AGroupVolumeReachesWhatPlaysAtOnceAndOnlyItsOwnGroup) {
  ASSERT_TRUE(audio.isOpen());
  AudioSource* music = Play(AudioGroup::Music, 0.8f);
  AudioSource* effect = Play(AudioGroup::Effects, 1.0f);
  EXPECT_NEAR(music->mixerVolume(), 0.8f, 0.01f);

  audio.SetGroupVolume(AudioGroup::Music, 0.5f);
  EXPECT_NEAR(music->mixerVolume(), 0.4f, 0.01f);
  EXPECT_NEAR(effect->mixerVolume(), 1.0f, 0.01f);

  // The source's own volume still scales under the group's.
  music->volume = 0.2f;
  engine.Tick(1.0 / 60);
  EXPECT_NEAR(music->mixerVolume(), 0.1f, 0.01f);

  // New sounds start at the group's volume.
  audio.SetGroupVolume(AudioGroup::Effects, 0.25f);
  EXPECT_NEAR(Play(AudioGroup::Effects, 1.0f)->mixerVolume(), 0.25f, 0.01f);
}

TEST_F(AudioGroupTest, VolumesAreKeptWithinZeroToOne) {
  audio.SetGroupVolume(AudioGroup::Music, 3);
  EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Music), 1);
  audio.SetGroupVolume(AudioGroup::Music, -1);
  EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Music), 0);
  EXPECT_EQ(Play(AudioGroup::Music, 1)->mixerVolume(), 0.0f);
}

TEST_F(AudioGroupTest, AStoppedSoundIsNoLongerTouched) {
  AudioSource* music = Play(AudioGroup::Music, 1);
  music->Stop();
  AudioSource* effect = Play(AudioGroup::Effects, 0.6f);  // may reuse the channel
  audio.SetGroupVolume(AudioGroup::Music, 0);
  EXPECT_NEAR(effect->mixerVolume(), 0.6f, 0.01f);
}

}  // namespace
}  // namespace mamori
