#pragma once
// A fresh save folder for a benchmark's engine, in the same temporary folder
// the game's own headless runs use: the preference store is bound to it while
// it lives, and it goes with everything in it afterwards. Make it after the
// engine, so that it goes before the engine does.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/DataFolder.h"
#include "platform/core/Engine.h"
#include "progress/StoreBinding.h"

namespace mamori {

class BenchSave {
 public:
  explicit BenchSave(Engine& engine) {
    if (folder_.path().empty()) {
      std::fprintf(stderr, "mamori bench: %s\n", folder_.error().c_str());
      std::abort();
    }
    binding_.emplace(folder_.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
  }
  BenchSave(const BenchSave&) = delete;
  BenchSave& operator=(const BenchSave&) = delete;

  const std::filesystem::path& dir() const { return folder_.path(); }

 private:
  DataFolder folder_{"", "mamori-bench"};
  std::optional<StoreBinding> binding_;  // after the folder: it lets go of the file first
};

}  // namespace mamori
