#pragma once
// A fresh save folder for a benchmark's engine: the preference store is bound
// to it while it lives, and it goes with everything in it afterwards. Make it
// after the engine, so that it goes before the engine does.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/core/Engine.h"
#include "progress/StoreBinding.h"

namespace mamori {

class BenchSave {
 public:
  explicit BenchSave(Engine& engine) {
    char pattern[] = "/tmp/mamori-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
      std::perror("mamori bench: mkdtemp");
      std::abort();
    }
    dir_ = pattern;
    binding_.emplace(dir_ / "PlayerPrefs.txt", &engine.log(), &engine.clock());
  }
  ~BenchSave() {
    binding_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  BenchSave(const BenchSave&) = delete;
  BenchSave& operator=(const BenchSave&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::optional<StoreBinding> binding_;
};

}  // namespace mamori
