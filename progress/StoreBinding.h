#pragma once
// Points the process-wide preference store at a file, a log and a clock for
// the length of a scope (a command, a test), and unbinds it on every way out,
// so the store never outlives the engine whose log and clock it uses.
#include <filesystem>

#include "progress/PreferenceStore.h"

namespace mamori {

class StoreBinding {
 public:
  // Null log or clock: the store's own.
  StoreBinding(std::filesystem::path filePath, Log* log, Clock* clock) {
    PreferenceStore::Instance().Bind(std::move(filePath), log, clock);
  }
  ~StoreBinding() { PreferenceStore::Instance().Unbind(); }

  StoreBinding(const StoreBinding&) = delete;
  StoreBinding& operator=(const StoreBinding&) = delete;
};

}  // namespace mamori
