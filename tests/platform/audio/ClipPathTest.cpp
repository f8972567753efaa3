/*
 * Checks that relative clip paths cannot leave the content folder, by plain ".." steps or through
 * a link, while an absolute path may.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "tests/platform/audio/TestWav.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

// A relative clip path is content's: it never opens a file outside the content folder.
TEST(ClipPathTest, ARelativePathStaysInsideTheContentFolder) {
  testing::DummyAudioDriver dummy;
  testing::TestWavFolder files;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  AudioSystem& audio = engine.Service<AudioSystem>();
  const fs::path content = files.dir() / "content";
  fs::create_directories(content / "sounds");
  const fs::path outside = files.Write("outside.wav", 4410);
  // The link leads back to the folder above content, so "link/outside.wav" has no ".." in it and
  // is caught only by resolving links.
  fs::create_directory_symlink(files.dir(), content / "link");
  audio.SetContentDir(content);
  // All three lead to a file that exists and loads, as the last check shows.
  for (const char* path : {"../outside.wav", "sounds/../../outside.wav", "link/outside.wav"}) {
    SCOPED_TRACE(path);
    engine.log().Clear();
    EXPECT_EQ(audio.LoadClip(path), nullptr);
    EXPECT_TRUE(engine.log().Contains(LogLevel::Error, std::string("audio clip not loaded: \"") + path + "\""));
  }
  EXPECT_NE(audio.LoadClip(outside.string()), nullptr) << "a path the code gives whole is its own";
}

}  // namespace
}  // namespace mamori
