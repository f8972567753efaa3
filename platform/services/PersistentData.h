#pragma once
// The persistent data folder of this run, as the app resolved it: the files
// that live beside the save (the screenshot, the share outbox) go there.
// An engine service; the app sets it, tests point it at their own folder.
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"

namespace mamori {

class PersistentData : public EngineService {
 public:
  explicit PersistentData(Engine&) {}

  // Unset: where the environment points (see ResolveDataDir).
  std::filesystem::path path() const;
  void SetPath(std::filesystem::path path) { path_ = std::move(path); }
  std::filesystem::path In(const std::string& name) const { return path() / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace mamori
