#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
  return fs::remove(path, ec);
}

ReadResult Files::ReadAllText(const fs::path& path) {
  ReadResult r;
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) {
    r.status = ReadStatus::Missing;
    return r;
  }
  // A folder we may not search is not a missing file: treating it as one
  // would let a later write replace what we could not see.
  if (ec) {
    r.status = ReadStatus::Unreadable;
    r.error = ec.message();
    return r;
  }
  if (st.type() == fs::file_type::directory) {
    r.status = ReadStatus::Unreadable;
    r.error = "is a directory";
    return r;
  }
  // A FIFO or device would block or never end.
  if (st.type() != fs::file_type::regular) {
    r.status = ReadStatus::Unreadable;
    r.error = "not a regular file";
    return r;
  }
  // Plain reads rather than a stream: a stream takes a read error for the end
  // of the file, and a short read taken for the whole file would be written back.
  // O_NONBLOCK so that something swapped in for a FIFO since the check cannot hang us.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    r.status = ReadStatus::Unreadable;
    r.error = std::strerror(errno);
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
      r.error = std::string("read failed: ") + std::strerror(errno);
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

std::string Files::WriteAllTextAtomic(const fs::path& path, const std::string& text) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  // A name of its own per write: two processes saving at once (the game and
  // the save tool) must not write into one temporary file.
  std::string tmpName = path.string() + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmpName.data());
  if (fd < 0)
    return std::string("cannot create a temporary file beside ") + path.string() + ": " + std::strerror(errno);
  const fs::path tmp = tmpName;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  ::fchmod(fd, 0644);
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string err = std::string("cannot write ") + tmp.string() + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return err;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  bool synced = ::fsync(fd) == 0;
  bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    std::string err = std::string("cannot flush ") + tmp.string() + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return err;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string err = std::string("cannot replace ") + path.string() + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return err;
  }
  // The rename itself lives in the folder; without this a power cut can bring back the old file.
  fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

std::string Files::CopyFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return ec ? ec.message() : std::string();
}

}  // namespace mamori
