/*
 * Checks sound playback from opening the output to the end of the last voice. The AudioOutput
 * tests pick the driver or silence for themselves and make an engine where they need one, because
 * the choice is taken when an AudioSystem is made. The AudioTest cases share a fixture and run
 * twice, with the mixer on the dummy driver and with no output, so timing, errors and warnings are
 * held to the same rules both ways. No test waits for real time: they step the engine with Tick
 * and judge a clip's end by counted frames.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixerDevice.h"
#include "platform/audio/OggInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/platform/audio/TestWav.h"

namespace mamori {
namespace {

// One tick of game time: 15 ticks make the quarter-second clips below and 30 the half-second ones.
constexpr double kFrame = 1.0 / 60;

// Runs first and alone decides the driver: a sound card if there is one,
// else the dummy driver after SDL finds none.
TEST(AudioOutput, OpensEvenWithoutASoundCard) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  AudioSystem& audio = engine.Service<AudioSystem>();
  EXPECT_TRUE(audio.isOpen());
  EXPECT_FALSE(audio.driver().empty());
  // Having no sound card must not count as an error, whichever driver ends up open.
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

TEST(AudioOutput, HeadlessRunsCanGoStraightToTheDummyDriver) {
  AudioSystem::UseDummyDriver();
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  AudioSystem& audio = engine.Service<AudioSystem>();
  EXPECT_TRUE(audio.isOpen());
  EXPECT_EQ(audio.driver(), "dummy");
  // The dummy driver was asked for, so the message about falling back to it must not appear.
  EXPECT_FALSE(engine.log().Contains(LogLevel::Info, "no sound device"));
}

TEST(AudioOutput, HeadlessRunsCanOpenNoOutputAtAll) {
  // Has to stand before the engine's first Service<AudioSystem>() call, which is when silence is
  // decided.
  testing::AudioOutputChoice none(true);
  testing::TestWavFolder files;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  AudioSystem& audio = engine.Service<AudioSystem>();
  // 11025 frames at 22050 Hz in one channel: half a second at a rate and channel count other than
  // the helper's defaults.
  AudioClip* clip = audio.LoadClip(files.Write("half.wav", 11025, 22050, 1));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->chunk(), nullptr) << "measured, never converted for a mixer";
  AudioSource* source = engine.world().Create("speaker")->AddComponent<AudioSource>();
  source->clip = clip;
  source->Play();
  // A silent source still counts as playing, so game code that waits for a sound behaves as it
  // does with output.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(audio.silent());
  EXPECT_FALSE(audio.isOpen());
  // No device, so no audio thread for the process to wait on at exit.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  // Silence was chosen, so it is not worth even a warning.
  EXPECT_EQ(engine.log().Count(LogLevel::Warning) + engine.log().Count(LogLevel::Error), 0);
}

TEST(AudioOutput, OnlySystemsMadeInsideASilentScopeAreSilent) {
  testing::DummyAudioDriver dummy;
  // The engine is made outside the scope, but its AudioSystem is made by the first Service call,
  // which comes inside it. That call is what counts, so this system is silent.
  auto inside = std::make_unique<Engine>(EngineConfig{.seed = 1, .logEcho = false});
  {
    AudioSystem::SilentScope silent;
    EXPECT_TRUE(inside->Service<AudioSystem>().silent());
  }
  // The scope has ended by now, so a system made from here on opens its output again.
  Engine after{EngineConfig{.seed = 2, .logEcho = false}};
  EXPECT_FALSE(after.Service<AudioSystem>().silent());
  EXPECT_TRUE(after.Service<AudioSystem>().isOpen());
  EXPECT_TRUE(inside->Service<AudioSystem>().silent()) << "chosen once, when it was made";
}

// Measured from the Ogg pages without output, decoded by the mixer with it: the same length.
TEST(AudioOutput, ShippedSoundsLastAsLongWithOrWithoutOutput) {
  const auto content = std::filesystem::path(MAMORI_SOURCE_DIR) / "content";
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(content / "sounds"))
    paths.push_back("sounds/" + entry.path().filename().string());
  // directory_iterator promises no order; sorting makes the load order and any failure output the
  // same on each run.
  std::sort(paths.begin(), paths.end());
  ASSERT_FALSE(paths.empty());
  // Indexed by noOutput: lengths[0] is measured with the mixer, lengths[1] without it.
  std::vector<float> lengths[2];
  for (bool noOutput : {false, true}) {
    testing::AudioOutputChoice choice(noOutput);
    Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
    AudioSystem& audio = engine.Service<AudioSystem>();
    audio.SetContentDir(content);
    for (const std::string& path : paths) {
      AudioClip* clip = audio.LoadClip(path);
      // An assertion here ends the whole test, so the comparison below is reached only when both
      // lists hold one length for each path.
      ASSERT_NE(clip, nullptr) << path;
      lengths[noOutput].push_back(clip->length());
    }
    EXPECT_EQ(audio.isOpen(), !noOutput) << "a silent run measures every shipped sound without the mixer";
  }
  for (size_t i = 0; i < paths.size(); ++i) EXPECT_NEAR(lengths[0][i], lengths[1][i], 1e-4f) << paths[i];
}

// The page downloads the content: the sounds stay small, mono Ogg Vorbis at 22.05 kHz.
TEST(AudioOutput, ShippedSoundsAreSmallMonoOggVorbis) {
  const auto folder = std::filesystem::path(MAMORI_SOURCE_DIR) / "content" / "sounds";
  uintmax_t bytes = 0;
  // Holds for whatever lies in the folder: a stray file of another type fails the test, and a new
  // sound is checked without being listed here.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    EXPECT_EQ(entry.path().extension(), ".ogg");
    const WavInfo info = ReadOggInfo(entry.path());
    ASSERT_EQ(info.status, WavInfo::Status::Ok) << info.problem;
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.frequency, 22050);
    bytes += entry.file_size();
  }
  // The limit is on the whole folder together, not on one sound.
  EXPECT_LT(bytes, 1'500'000u);
}

// The rest runs both ways, quiet on a machine with speakers too.
enum class Output { DummyDriver, None };

// Members are made from top to bottom and destroyed the other way round. The engine therefore goes
// before the folder its clips came from and before the output choice, so a silent run stays silent
// until its engine is gone.
struct AudioTest : ::testing::TestWithParam<Output> {
  testing::AudioOutputChoice output{GetParam() == Output::None};  // before the engine opens the output
  testing::TestWavFolder files;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  AudioSystem& audio = engine.Service<AudioSystem>();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  // A clip of exactly `seconds` at the mixer's own rate.
  AudioClip* Clip(const std::string& name, double seconds) {
    // The cast cuts off the fraction, so 0.5 is added to round to the nearest frame: 0.25 s gives
    // 11025 frames and 0.1 s gives 4410.
    return audio.LoadClip(files.Write(name, static_cast<int>(seconds * 44100 + 0.5)));
  }
  static int MixerChannels() { return MixerDevice::kMaxChannels; }
  AudioSource* Source(const std::string& name = "speaker") {
    return engine.world().Create(name)->AddComponent<AudioSource>();
  }
};

TEST_P(AudioTest, ClipLengthComesFromTheDecodedSamples) {
  AudioClip* half = Clip("half.wav", 0.5);
  ASSERT_NE(half, nullptr);
  // 0.5 s at 44100 Hz. No rate conversion is needed, so the count has to be exact.
  EXPECT_EQ(half->frames(), 22050);
  EXPECT_NEAR(half->length(), 0.5f, 1e-6f);
  EXPECT_EQ(half->name(), "half");
  // Another rate and channel count, converted to the mixer's: the length stays.
  AudioClip* mono = audio.LoadClip(files.Write("mono.wav", 11025, 22050, 1));
  ASSERT_NE(mono, nullptr);
  // Resampling may add or drop a few frames, so the tolerance is wider than above: 2 ms is about
  // 88 frames at 44100 Hz.
  EXPECT_NEAR(mono->length(), 0.5f, 2e-3f);
}

TEST_P(AudioTest, ClipsAreDecodedOncePerPath) {
  AudioClip* a = Clip("a.wav", 0.1);
  // The added "." spells the same file another way; the same pointer shows that clips are looked
  // up by a tidied path, not by the text given.
  EXPECT_EQ(audio.LoadClip((files.dir() / "." / "a.wav").string()), a);
  audio.SetContentDir(files.dir());
  EXPECT_EQ(audio.LoadClip("a.wav"), a);  // relative paths start at the content folder
  EXPECT_NE(Clip("b.wav", 0.1), a);
}

TEST_P(AudioTest, ShippedSoundsLoad) {
  audio.SetContentDir(std::filesystem::path(MAMORI_SOURCE_DIR) / "content");
  // Lengths in seconds, checked to a millisecond. A sound that is replaced by one of another
  // length needs its number changed here.
  const std::vector<std::pair<std::string, float>> sounds = {
      {"sounds/se_button.ogg", 0.07f}, {"sounds/se_bean_drop.ogg", 0.16f}, {"sounds/bgm_story.ogg", 32.0f}};
  for (const auto& [path, seconds] : sounds) {
    SCOPED_TRACE(path);
    AudioClip* clip = audio.LoadClip(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), seconds, 1e-3f);
  }
}

TEST_P(AudioTest, BadFilesAreErrorsNamingThePathAndNeverCrash) {
  struct Case {
    std::string what;
    std::string path;
    std::string error;
  };
  std::string riffHeaderOnly = "RIFF\x24\x00\x00\x00WAVEfmt ";
  const std::vector<Case> cases = {
      {"missing", (files.dir() / "nothing_here.wav").string(), "not found"},
      {"a folder", files.dir().string(), "unreadable"},
      {"text", files.WriteBytes("notes.wav", "these are not samples"), "unreadable"},
      {"empty", files.WriteBytes("empty.ogg", ""), "unreadable"},
      {"cut short", files.WriteBytes("short.wav", riffHeaderOnly), "unreadable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the count afresh, so that each case must log exactly one error of its own.
    engine.log().Clear();
    EXPECT_EQ(audio.LoadClip(c.path), nullptr);
    ASSERT_EQ(engine.log().Count(LogLevel::Error), 1);
    EXPECT_TRUE(engine.log().Contains(LogLevel::Error, c.error));
    // The log holds the tidied path, so the expected text is normalised in the same way before it
    // is searched for.
    EXPECT_TRUE(engine.log().Contains(LogLevel::Error, std::filesystem::path(c.path).lexically_normal().string()));
    // Asked again, the same answer without a second report.
    EXPECT_EQ(audio.LoadClip(c.path), nullptr);
    EXPECT_EQ(engine.log().Count(LogLevel::Error), 1);
  }
}

TEST_P(AudioTest, AClipPlaysForItsLengthOfFrames) {
  AudioSource* source = Source();
  source->clip = Clip("half.wav", 0.5);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 29 frames are about 0.483 s, just short of the clip's 0.5 s.
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);  // 30 frames of 1/60 s: exactly its length
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioTest, PlayAgainStartsFromTheBeginning) {
  AudioSource* source = Source();
  source->clip = Clip("half.wav", 0.5);
  source->Play();
  Frames(20);
  // Starts over at frame 20. Without the restart the clip would end 10 frames later; with it, 29
  // more frames still leave it playing and the 30th ends it.
  source->Play();
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioTest, LoopsPlayUntilStopped) {
  AudioSource* source = Source();
  source->clip = Clip("phrase.wav", 0.25);
  source->loop = true;
  source->Play();
  // Two seconds, or eight passes of the quarter-second clip.
  Frames(120);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioTest, TimeScaleZeroPausesNothing) {
  AudioSource* source = Source();
  source->clip = Clip("half.wav", 0.5);
  // Game time stands still from here on, so only a count of unscaled time can bring the sounds to
  // an end.
  engine.time().SetTimeScale(0);
  source->Play();
  source->PlayOneShot(Clip("quarter.wav", 0.25));
  Frames(15);
  // The one-shot has run its 15 frames by now; the clip, at half its length, keeps the source
  // playing.
  EXPECT_TRUE(source->isPlaying());
  Frames(15);  // half a second of real frames, no game time at all
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioTest, OneShotsPlayOverTheClipAndEachEndsOnItsOwn) {
  AudioSource* source = Source();
  AudioClip* quarter = Clip("quarter.wav", 0.25);
  source->PlayOneShot(quarter);
  EXPECT_TRUE(source->isPlaying());  // a one-shot alone counts as playing
  Frames(15);
  EXPECT_FALSE(source->isPlaying());

  source->clip = Clip("half.wav", 0.5);
  source->Play();
  Frames(10);
  // These last 15 frames and the clip restarted below lasts 30, so the clip alone decides when the
  // source falls silent: still playing at 29, done at 30.
  source->PlayOneShot(quarter, 0.5f);
  source->PlayOneShot(quarter, 2);
  source->Play();  // restarting the clip leaves the one-shots alone
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());

  source->PlayOneShot(quarter);
  source->Stop();  // ends one-shots too
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioTest, DisabledOrInactiveSourcesStopAndRefuseToPlay) {
  AudioClip* clip = Clip("half.wav", 0.5);
  AudioSource* source = Source("radio");
  source->clip = clip;
  source->loop = true;
  source->Play();
  // Deactivating the object ends even a looping clip at once, without waiting for a tick.
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  // The warning names the object, so that a refused Play can be traced to its source.
  EXPECT_TRUE(engine.log().Contains(LogLevel::Warning, "\"radio\""));

  source->gameObject().SetActive(true);
  source->Play();
  // Disabling the component alone has the same effect as deactivating its object.
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot(clip);
  EXPECT_FALSE(source->isPlaying());

  AudioSource* empty = Source("mute");
  empty->Play();
  // A null clip is allowed and plays nothing.
  empty->PlayOneShot(nullptr);
  EXPECT_FALSE(empty->isPlaying());
  EXPECT_TRUE(engine.log().Contains(LogLevel::Warning, "\"mute\" has no clip"));
}

TEST_P(AudioTest, MoreVoicesThanMixerChannelsStillKeepTime) {
  AudioClip* clip = Clip("quarter.wav", 0.25);
  std::vector<AudioSource*> sources;
  // Sixteen sources more than the mixer has channels for, all started within the same frame.
  for (int i = 0; i < MixerChannels() + 16; ++i) {
    sources.push_back(Source());
    sources.back()->clip = clip;
    sources.back()->Play();
  }
  // Without output nothing is heard, so nothing is short of channels.
  const int warnings = GetParam() == Output::None ? 0 : 1;
  for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
  // One warning covers all sixteen voices left without a channel, and those still count as
  // playing.
  EXPECT_EQ(engine.log().Count(LogLevel::Warning), warnings);
  // 15 frames are the clip's full length, so voices with and without a channel must end together.
  Frames(15);
  for (AudioSource* s : sources) EXPECT_FALSE(s->isPlaying());
  // Ended voices gave their channels back: the same crowd again is heard as far as before.
  engine.log().Clear();
  for (AudioSource* s : sources) s->Play();
  EXPECT_EQ(engine.log().Count(LogLevel::Warning), warnings);
}

TEST_P(AudioTest, SourcesGoneBeforeTheyWereEnabledGiveTheirChannelsBack) {
  AudioClip* clip = Clip("loop.wav", 0.25);
  for (int i = 0; i < MixerChannels(); ++i) {
    // The object is destroyed while the scope is still open, so its source starts a sound but is
    // never enabled. Cleanup that relied on the source being disabled would miss it.
    World::BuildScope scope(engine.world());  // a builder that starts music, then drops the object
    AudioSource* source = Source();
    source->clip = clip;
    // A loop never ends by itself, so only the object's destruction can free its channel.
    source->loop = true;
    source->Play();
    engine.world().DestroyImmediate(&source->gameObject());
  }
  AudioSource* source = Source();
  source->clip = clip;
  source->Play();
  // Had each pass kept its channel, all of them would be taken by now and this last Play would log
  // a warning.
  EXPECT_EQ(engine.log().Count(LogLevel::Warning), 0);
}

TEST_P(AudioTest, EnginesShareTheOutputUntilTheLastGoes) {
  auto other = std::make_unique<Engine>(EngineConfig{.seed = 2, .logEcho = false});
  AudioSystem& second = other->Service<AudioSystem>();
  AudioSource* theirs = other->world().Create("theirs")->AddComponent<AudioSource>();
  theirs->clip = second.LoadClip(files.Write("theirs.wav", 4410));
  theirs->loop = true;
  theirs->Play();
  // The second engine goes while its loop is still playing. That must end its own sound without
  // closing the output the fixture's engine uses.
  other.reset();
  // This engine's output is still open: clips still decode and play.
  AudioSource* source = Source();
  source->clip = Clip("after.wav", 0.5);
  ASSERT_NE(source->clip, nullptr);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

// Both outputs run each AudioTest case; the function below gives the runs readable name endings
// instead of numbers.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioTest, ::testing::Values(Output::DummyDriver, Output::None),
                         [](const ::testing::TestParamInfo<Output>& info) {
                           return info.param == Output::None ? std::string("NoOutput") : std::string("DummyDriver");
                         });

}  // namespace
}  // namespace mamori
