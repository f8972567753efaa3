/*
 * Resolves the data folder anew on each call until one is set.
 */
#include "platform/services/PersistentData.h"

#include "platform/core/Files.h"

namespace mamori {

std::filesystem::path PersistentData::path() const {
  return path_.empty() ? ResolveDataDir(DataDirSourcesFromEnvironment()) : path_;
}

}  // namespace mamori
