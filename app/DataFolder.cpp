/*
 * Settles where a run keeps its data: a given path is taken as it stands, otherwise a new folder
 * is made under the temporary one. Failure leaves the path empty and the error set, and only a
 * folder made here is marked as owned and removed by the destructor.
 */
#include "app/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/Quote.h"

namespace mamori {

std::filesystem::path TemporaryFolder(std::string& error) {
  const char* env = std::getenv("TMPDIR");
  if (!env || !*env) return "/tmp";
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(env, ec);
  if (std::filesystem::is_directory(status)) return env;
  const std::string why = !std::filesystem::exists(status) ? (ec ? ec.message() : "no such folder") : "not a folder";
  error = "TMPDIR " + Quote(env) + " is unusable (" + why + "); set it to a folder, or give --data-dir";
  return {};
}

DataFolder::DataFolder(const std::string& given, const std::string& prefix) {
  if (!given.empty()) {
    path_ = given;
    return;
  }
  const std::filesystem::path base = TemporaryFolder(error_);
  if (base.empty()) return;
  std::string tmpl = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so tmpl must be writable and holds the real name
  // afterwards.
  if (!mkdtemp(tmpl.data())) {
    error_ = "cannot make a data folder in " + Quote(base.string()) + " (" + std::strerror(errno) + ")";
    return;
  }
  path_ = tmpl;
  owned_ = true;
}

DataFolder::~DataFolder() {
  // Takes the error of a failed removal, which would otherwise throw out of the destructor.
  std::error_code ec;
  if (owned_) std::filesystem::remove_all(path_, ec);
}

}  // namespace mamori
