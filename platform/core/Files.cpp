#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/core/BrowserStore.h"

namespace mamori {
namespace fs = std::filesystem;

fs::path ResolveDataDir(const DataDirSources& s) {
  if (!s.commandLine.empty()) return s.commandLine;
  if (!s.mamoriDataDir.empty()) return s.mamoriDataDir;
  if (!s.xdgDataHome.empty()) return fs::path(s.xdgDataHome) / "mamori";
  if (!s.home.empty()) return fs::path(s.home) / ".local/share/mamori";
  return fs::path(".mamori");
}

DataDirSources DataDirSourcesFromEnvironment(std::string commandLine) {
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  return {std::move(commandLine), env("MAMORI_DATA_DIR"), env("XDG_DATA_HOME"), env("HOME")};
}

bool Files::Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Files::Delete(const fs::path& path) {
  std::error_code ec;
  const bool removed = fs::remove(path, ec);
  if (removed) PersistBrowserFiles();
  return removed;
}

namespace {

Files::WriteFunction g_write = nullptr;  // null: ::write

// Temporaries of a write to "x" are named "x.tmp-" and six characters of mkstemp.
constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr size_t kTemporaryUnique = 6;
// Older than this, a temporary cannot belong to a write under way.
constexpr auto kStaleAfter = std::chrono::minutes(1);

std::string Errno(int error) { return std::strerror(error); }

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "of an unknown kind";
}

// What the user asked for, not what root may do: root ignores the mode bits,
// so for it a file or folder without any write bit counts as write-protected.
bool Writable(const fs::path& path, const struct stat& st, bool folder) {
  if (::geteuid() == 0 && (st.st_mode & 0222) == 0) return false;
  return ::access(path.c_str(), folder ? W_OK | X_OK : W_OK) == 0;
}

// The file that `path` names once its symbolic links are followed; it need
// not exist. Returns an error text, empty on success.
std::string FollowLinks(const fs::path& path, fs::path& target) {
  constexpr int kMaxLinks = 40;  // as the kernel's own limit
  target = path;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? std::string() : Errno(errno);
    if (!S_ISLNK(st.st_mode)) return {};
    std::error_code ec;
    fs::path next = fs::read_symlink(target, ec);
    if (ec) return ec.message();
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return "too many levels of symbolic links";
}

// Returns 0 or the errno of the first failing write.
int WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = g_write ? g_write(fd, p, left) : ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // no progress: never spin
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

// For a path that stat refused with ENOTDIR: which part of it is a file.
std::string NotAFolderIn(const fs::path& path) {
  for (fs::path p = path.parent_path(); !p.empty() && p != p.parent_path(); p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
      return "its folder " + p.string() + " is " + (S_ISREG(st.st_mode) ? "a file" : KindOf(st.st_mode)) +
             ", not a folder";
  }
  return Errno(ENOTDIR);
}

}  // namespace

ReadResult Files::ReadAllText(const fs::path& path) {
  ReadResult r;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // Only a missing file is no file. A file where a folder of the path should
    // be, or a folder we may not search, hides what the path holds: a later
    // write must not take it for a first run.
    if (errno == ENOENT) {
      r.status = ReadStatus::Missing;
      return r;
    }
    r.status = ReadStatus::Unreadable;
    r.error = errno == ENOTDIR ? NotAFolderIn(path) : Errno(errno);
    return r;
  }
  // A FIFO or device would block or never end.
  if (!S_ISREG(st.st_mode)) {
    r.status = ReadStatus::Unreadable;
    r.error = std::string("it is ") + KindOf(st.st_mode) + (S_ISDIR(st.st_mode) ? "" : ", not a regular file");
    return r;
  }
  // Plain reads rather than a stream: a stream takes a read error for the end
  // of the file, and a short read taken for the whole file would be written back.
  // O_NONBLOCK so that something swapped in for a FIFO since the check cannot hang us.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    r.status = ReadStatus::Unreadable;
    r.error = Errno(errno);
    return r;
  }
  struct stat fst {};
  if (::fstat(fd, &fst) != 0 || !S_ISREG(fst.st_mode)) {
    r.status = ReadStatus::Unreadable;
    r.error = "not a regular file";
    ::close(fd);
    return r;
  }
  std::string text;
  text.reserve(static_cast<size_t>(fst.st_size));
  char buf[64 * 1024];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      r.status = ReadStatus::Unreadable;
      r.error = "read failed: " + Errno(errno);
      ::close(fd);
      return r;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  r.status = ReadStatus::Ok;
  r.text = std::move(text);
  return r;
}

namespace {

// The write itself; an error text, empty on success.
std::string WriteAtomically(const fs::path& path, const std::string& bytes, bool createFolders) {
  const std::string cannot = "cannot write " + path.string() + ": ";
  // Through a symbolic link the file it names is replaced, not the link.
  fs::path target;
  if (std::string error = FollowLinks(path, target); !error.empty()) return cannot + error;

  struct stat old {};
  const bool exists = ::lstat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return cannot + Errno(errno);
  if (exists && !S_ISREG(old.st_mode)) return cannot + "it is " + KindOf(old.st_mode) + ", not a regular file";
  if (exists && !Writable(target, old, false)) return cannot + "it is write-protected";

  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (createFolders) {
    // Root could create folders inside a write-protected one; the user said no.
    fs::path existing = dir;
    struct stat st {};
    while (::stat(existing.c_str(), &st) != 0 && errno == ENOENT && existing.has_parent_path() &&
           existing != existing.parent_path())
      existing = existing.parent_path();
    if (existing != dir && S_ISDIR(st.st_mode) && !Writable(existing, st, true))
      return cannot + "its folder " + existing.string() + " is write-protected";
    std::error_code ec;
    fs::create_directories(dir, ec);
  }
  struct stat dirStat {};
  if (::stat(dir.c_str(), &dirStat) != 0) return cannot + "its folder " + dir.string() + ": " + Errno(errno);
  if (!S_ISDIR(dirStat.st_mode)) return cannot + dir.string() + " is not a folder";
  if (!Writable(dir, dirStat, true)) return cannot + "its folder " + dir.string() + " is write-protected";

  // A name of its own per write: two processes saving at once (the game and
  // the save tool) must not write into one temporary file.
  std::string tmpName = target.string() + std::string(kTemporaryInfix) + std::string(kTemporaryUnique, 'X');
  int fd = ::mkstemp(tmpName.data());
  if (fd < 0) return cannot + "cannot create a temporary file beside it: " + Errno(errno);
  const fs::path tmp = tmpName;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  ::fchmod(fd, exists ? old.st_mode & 07777 : 0644);
  // Root saving another user's file must not take it from them.
  if (exists && ::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Keeping the owner is a courtesy; the write goes on.
  }

  int error = WriteAll(fd, bytes);
  std::string step = "cannot write " + tmp.string();
  if (error == 0 && ::fsync(fd) != 0) {
    error = errno;
    step = "cannot flush " + tmp.string();
  }
  if (::close(fd) != 0 && error == 0) {
    error = errno;
    step = "cannot close " + tmp.string();
  }
  if (error == 0 && ::rename(tmp.c_str(), target.c_str()) != 0) {
    error = errno;
    step = "cannot rename " + tmp.string() + " over it";
  }
  if (error != 0) {
    ::unlink(tmp.c_str());
    return cannot + step + ": " + Errno(error);
  }
  // The rename itself lives in the folder; without this a power cut can bring back the old file.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

}  // namespace

Status Files::WriteAllTextAtomic(const fs::path& path, const std::string& bytes, bool createFolders) {
  if (std::string error = WriteAtomically(path, bytes, createFolders); !error.empty()) return Error{error};
  PersistBrowserFiles();
  return {};
}

void Files::RemoveStaleTemporaries(const fs::path& path) {
  fs::path target;
  if (!FollowLinks(path, target).empty()) return;
  const std::string prefix = target.filename().string() + std::string(kTemporaryInfix);
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const auto staleBefore = fs::file_time_type::clock::now() - kStaleAfter;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + kTemporaryUnique || !name.starts_with(prefix)) continue;
    std::error_code entryError;
    if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
    const auto written = it->last_write_time(entryError);
    if (entryError || written > staleBefore) continue;
    fs::remove(it->path(), entryError);
  }
}

void Files::SetWriteFunctionForTests(WriteFunction write) { g_write = write; }

Status Files::CopyFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) return Error{ec.message()};
  PersistBrowserFiles();
  return {};
}

}  // namespace mamori
