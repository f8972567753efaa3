#pragma once
// The data folder of one headless run (autoplay, campaign): the one given, or
// a fresh folder of its own in $TMPDIR that is removed when the run ends.
#include <filesystem>
#include <string>

namespace mamori {

// Where a data folder of its own goes: $TMPDIR, or /tmp where it is unset or
// empty (as POSIX has it). A TMPDIR that is not a folder is an error, not a
// silent change of place. Empty, with `error` set, when there is none.
std::filesystem::path TemporaryFolder(std::string& error);

class DataFolder {
 public:
  // `given` empty: a new folder "<prefix>-XXXXXX" in TemporaryFolder().
  DataFolder(const std::string& given, const std::string& prefix);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Why there is no folder, when path() is empty.
  const std::string& error() const { return error_; }
  // Whether the folder is the run's own (made here, removed at the end).
  bool owned() const { return owned_; }

 private:
  std::filesystem::path path_;
  std::string error_;
  bool owned_ = false;
};

}  // namespace mamori
