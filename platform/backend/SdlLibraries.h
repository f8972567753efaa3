#pragma once
// Keeps SDL_image and SDL_ttf initialised while anything that uses them is
// alive; the caches and backends each hold one. Main thread only.
#include <string>

namespace mamori {

class SdlLibraries {
 public:
  SdlLibraries();
  ~SdlLibraries();
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;

  // Why SDL_ttf could not start; empty when it did.
  const std::string& ttfError() const { return ttfError_; }

 private:
  std::string ttfError_;
  bool ttf_ = false;
};

}  // namespace mamori
