#pragma once
// Test helpers: small 16-bit PCM WAV files of a known number of sample frames
// in a temporary folder that goes away with the helper; the output choices.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/audio/AudioSystem.h"

namespace mamori::testing {

// A fixture's first member: tests stay quiet on a machine with speakers.
struct DummyAudioDriver {
  DummyAudioDriver() { AudioSystem::UseDummyDriver(); }
};

// The same, for tests run both ways: the mixer on the dummy driver, or no
// output at all as headless runs have. The choice ends with the fixture.
struct AudioOutputChoice {
  explicit AudioOutputChoice(bool noOutput) {
    AudioSystem::UseDummyDriver();
    if (noOutput) silent.emplace();
  }
  std::optional<AudioSystem::SilentScope> silent;
};

class TestWavFolder {
 public:
  TestWavFolder() {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("mamori-wav-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(dir_);
  }
  ~TestWavFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TestWavFolder(const TestWavFolder&) = delete;
  TestWavFolder& operator=(const TestWavFolder&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

  // A tone of `frames` sample frames; returns the file's path.
  std::string Write(const std::string& name, int frames, int rate = 44100, int channels = 2) const {
    std::filesystem::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t data = static_cast<uint32_t>(frames) * channels * 2;
    out.write("RIFF", 4);
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(data);
    for (int i = 0; i < frames; ++i) {
      auto s = static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
      for (int c = 0; c < channels; ++c) u16(static_cast<uint16_t>(s));
    }
    return path.string();
  }

  // Any bytes, for files that are not sound.
  std::string WriteBytes(const std::string& name, const std::string& bytes) const {
    std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace mamori::testing
