#pragma once
// The game's content on a headless engine with the save data in a fresh
// folder and the UTC clock fixed, for the level-up room and the farm. Shared
// by the economy tests.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "progress/PrefsFormat.h"
#include "progress/StoreBinding.h"
#include "tests/support/TempFolder.h"

namespace mamori::test {

inline const DateTime kT0 = *DateTime::FromCivil(2026, 12, 1, 9, 0, 0);

class EconomyWorld : public ::testing::Test {
 protected:
  AudioSystem::SilentScope silent;
  TempFolder folder;
  std::optional<Engine> engine;
  std::optional<StoreBinding> binding;

  void SetUp() override { Start(kT0); }
  void TearDown() override { Stop(); }

  // A run of the game: a fresh engine and store over the same folder, its clock at `now`.
  void Start(DateTime now) {
    engine.emplace(EngineConfig{.seed = 1, .logEcho = false});
    engine->clock().Set(now);
    binding.emplace(folder.path() / "PlayerPrefs.txt", &engine->log(), &engine->clock());
    RegisterContent(*engine, std::string(MAMORI_SOURCE_DIR) + "/content");
  }
  // The game closes (nothing is flushed on the way out, as when it is killed).
  void Stop() {
    if (!engine) return;
    engine->world().DestroyAll();
    binding.reset();
    engine.reset();
  }
  void Restart(DateTime now) {
    Stop();
    Start(now);
  }

  void Frame() {
    engine->Tick(1.0 / 60);
    EXPECT_TRUE(engine->world().Validate());
  }
  // Builds the scene; its first frame is run too.
  void Open(const std::string& scene) {
    ASSERT_TRUE(engine->scenes().LoadNow(scene));
    Frame();
  }
  void SetClock(DateTime now) { engine->clock().Set(now); }

  GameObject* Find(const std::string& name) { return engine->world().Find(name); }
  template <class T>
  T* FindComponent() {
    return engine->world().FindObjectOfType<T>();
  }

  // The save file as it is on disk now.
  PrefsTable FileEntries() {
    auto bytes = ReadBytes(folder.path() / "PlayerPrefs.txt");
    return bytes ? ParsePrefs(*bytes).table : PrefsTable{};
  }
  template <class T>
  std::optional<T> FileValue(const std::string& key) {
    PrefsTable t = FileEntries();
    auto it = t.find(key);
    if (it == t.end() || !std::holds_alternative<T>(it->second)) return std::nullopt;
    return std::get<T>(it->second);
  }
};

// Counts the writes of the save file: each flush writes a temporary file of
// its own name beside it (then renames it over the file). Renames to one name
// would be merged by the kernel when they follow each other; the temporary
// names never are.
class FlushCounter {
 public:
  explicit FlushCounter(const std::filesystem::path& dir) {
    fd_ = inotify_init1(IN_NONBLOCK);
    if (fd_ >= 0) inotify_add_watch(fd_, dir.c_str(), IN_CREATE);
  }
  ~FlushCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  // Writes of "PlayerPrefs.txt" since the last call.
  int Take() {
    int count = 0;
    alignas(inotify_event) char buf[4096];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        const std::string name = e->len > 0 ? std::string(e->name) : std::string();
        if (name.starts_with("PlayerPrefs.txt") && name != "PlayerPrefs.txt") ++count;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return count;
  }

 private:
  int fd_ = -1;
};

}  // namespace mamori::test
