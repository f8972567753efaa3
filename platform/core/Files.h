#pragma once
// The persistent data folder and whole-file text I/O. Writes are atomic:
// a temporary file in the same folder, flushed and renamed over the old one.
#include <filesystem>
#include <optional>
#include <string>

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
  static ReadResult ReadAllText(const std::filesystem::path& path);
  // Creates missing folders. Returns an error text, empty on success; on
  // failure the old file is left as it was.
  static std::string WriteAllTextAtomic(const std::filesystem::path& path, const std::string& text);
  static std::string CopyFile(const std::filesystem::path& from, const std::filesystem::path& to);

 private:
  std::filesystem::path dataDir_;
};

}  // namespace mamori
