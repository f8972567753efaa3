#pragma once
// The persistent data folder and whole-file I/O. Writes are atomic: a
// temporary file beside the target, synced and renamed over the old one.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Result.h"

namespace mamori {

struct DataDirSources {
  std::string commandLine;  // --data-dir
  std::string mamoriDataDir;  // $MAMORI_DATA_DIR
  std::string xdgDataHome;  // $XDG_DATA_HOME
  std::string home;  // $HOME
};

// First of: --data-dir, $MAMORI_DATA_DIR, $XDG_DATA_HOME/mamori, ~/.local/share/mamori.
std::filesystem::path ResolveDataDir(const DataDirSources& sources);
DataDirSources DataDirSourcesFromEnvironment(std::string commandLine = {});

enum class ReadStatus { Ok, Missing, Unreadable };

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string text;
  std::string error;  // why an existing file could not be read
};

class Files {
 public:
  explicit Files(std::filesystem::path dataDir = {}) : dataDir_(std::move(dataDir)) {}

  const std::filesystem::path& DataDir() const { return dataDir_; }
  void SetDataDir(std::filesystem::path dir) { dataDir_ = std::move(dir); }
  std::filesystem::path InDataDir(const std::string& name) const { return dataDir_ / name; }

  static bool Exists(const std::filesystem::path& path);
  static bool Delete(const std::filesystem::path& path);
  [[nodiscard]] static ReadResult ReadAllText(const std::filesystem::path& path);
  // Writes `bytes` (any bytes, not only text) where `path` is, or where the
  // symbolic links at `path` lead, keeping the old file's mode. Creates missing
  // folders if asked. Refuses anything but a regular file or nothing at the target, and
  // a file or folder that is write-protected. On failure the old file is left
  // as it was, and the error names the path.
  static Status WriteAllTextAtomic(const std::filesystem::path& path, const std::string& bytes,
                                   bool createFolders = true);
  // Removes the temporary files of writes to `path` that a crash left behind;
  // a fresh one may belong to a write under way in another process and stays.
  static void RemoveStaleTemporaries(const std::filesystem::path& path);
  // Copies `from` over `to`; the error is the system's reason.
  static Status CopyFile(const std::filesystem::path& from, const std::filesystem::path& to);

 // Test seam: the write(2) that atomic writes use, so that a test can make
  // the disk full. Null puts the real one back.
  using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
  static void SetWriteFunctionForTests(WriteFunction write);

 private:
  std::filesystem::path dataDir_;
};

}  // namespace mamori
