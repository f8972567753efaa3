/*
 * Keeps typed settings in a table in memory and writes them to one file when Flush is called. The
 * file is read once, on first access, and each binding starts over with an empty table. Setters
 * and reads that fall back on a default for an absent key both change the table, and Flush saves
 * it as a whole. A file that could not be read is not written over, while damaged text or a value
 * of the wrong type makes Flush put a copy aside before it writes.
 */
#include "progress/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/core/Files.h"
#include "platform/core/Quote.h"

namespace mamori {
namespace fs = std::filesystem;

namespace {

// "2026-12-22T21:05:00Z" -> "20261222T210500Z": sorts by time and is safe in file names.
std::string CompactStamp(DateTime time) {
  std::string iso = time.ToIso();
  std::string out;
  for (char c : iso)
    if (c != '-' && c != ':') out += c;
  return out;
}

// Creates `path` only if nothing is there yet, so that no copy ever replaces
// another. Returns 0, EEXIST, or another errno.
int WriteNewFile(const fs::path& path, const std::string& bytes) {
  // O_EXCL makes the check and the creation one step, so a file that appears in between is not
  // overwritten.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  const char* p = bytes.data();
  size_t left = bytes.size();
  int error = 0;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // The interrupted call wrote nothing, so the same bytes are tried again.
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    // A write may take less than asked: 60 of 100 bytes leaves 40, starting at offset 60.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The copy must reach the disk before Flush replaces the damaged original.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  // A partial copy would take up the name and look like a whole one.
  if (error != 0) ::unlink(path.c_str());
  return error;
}

}  // namespace

PreferenceStore& PreferenceStore::Instance() {
  static PreferenceStore store;
  return store;
}

// Drops all state of the former file, unsaved changes included, and reads nothing yet. An empty
// path is resolved on first use. The log and clock are kept as pointers, so they must outlive the
// binding. The revision rises instead of restarting, so a number remembered from before does not
// match again.
void PreferenceStore::Bind(fs::path filePath, Log* log, Clock* clock) {
  path_ = std::move(filePath);
  log_ = log ? log : &ownLog_;
  clock_ = clock ? clock : &ownClock_;
  loaded_ = false;
  changed_ = false;
  table_.clear();
  ++revision_;
  loadError_.clear();
  damagedText_.reset();
  copyKept_ = false;
  mismatched_.clear();
}

void PreferenceStore::Unbind() { Bind({}, nullptr, nullptr); }

const fs::path& PreferenceStore::FilePath() {
  if (path_.empty()) path_ = SaveFileIn(ResolveDataDir(DataDirSourcesFromEnvironment()));
  return path_;
}

void PreferenceStore::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so a failed read is not repeated on each access.
  loaded_ = true;
  const fs::path& path = FilePath();
  Files::RemoveStaleTemporaries(path);
  ReadResult read = Files::ReadAllText(path);
  // No file is no error: the table starts empty and a later Flush may create the file.
  if (read.status == ReadStatus::Missing) return;
  if (read.status == ReadStatus::Unreadable) {
    loadError_ = read.error;
    log_->Error("cannot read " + path.string() + " (" + read.error +
                "); running with defaults and leaving the file as it is");
    return;
  }
  PrefsParseResult parsed = ParsePrefs(read.text);
  table_ = std::move(parsed.table);
  ++revision_;
  if (parsed.problemCount == 0) return;
  const size_t count = parsed.problemCount;
  log_->Warning(path.string() + " is damaged (" + std::to_string(count) + (count == 1 ? " problem" : " problems") +
                "); the rest of it loaded, and a copy is kept before it is next written");
  for (const auto& problem : parsed.problems) log_->Add(problem.level, problem.text);
  // The list can be shorter than the count: 50 problems with 20 listed reports 30 more.
  if (count > parsed.problems.size())
    log_->Warning("... and " + std::to_string(count - parsed.problems.size()) + " more problems in " +
                  path.string() + ", not listed");
  // Holding the original text is what tells Flush to make a copy first.
  damagedText_ = std::move(read.text);
}

// Needs damagedText_ to be set, as Flush checks. Copies made within the same second get the plain
// name, then "-1", "-2" and so on; only a taken name moves on to the next, any other error gives
// up.
bool PreferenceStore::KeepDamagedCopy() {
  const fs::path& path = FilePath();
  const std::string base = path.string() + ".damaged-" + CompactStamp(clock_->UtcNow());
  constexpr int kMaxCopiesPerSecond = 1000;
  for (int n = 0; n < kMaxCopiesPerSecond; ++n) {
    std::string copy = n == 0 ? base : base + "-" + std::to_string(n);
    int error = WriteNewFile(copy, *damagedText_);
    if (error == EEXIST) continue;
    if (error != 0) {
      log_->Error("cannot keep a copy of the damaged " + path.string() + " as " + copy + " (" +
                  std::strerror(error) + "); not writing over it");
      return false;
    }
    log_->Warning("kept a copy of the damaged " + path.string() + " as " + copy);
    damagedText_.reset();
    // Stops a mismatch found later in this binding from asking for a second copy.
    copyKept_ = true;
    return true;
  }
  log_->Error("cannot keep a copy of the damaged " + path.string() + ": " + base +
              " and its numbered names are all taken; not writing over it");
  return false;
}

FlushResult PreferenceStore::Flush() {
  EnsureLoaded();
  if (!changed_) return FlushResult::Unchanged;
  const fs::path& path = FilePath();
  if (!loadError_.empty()) {
    log_->Warning("not writing " + path.string() + ": it could not be read, and writing would destroy it");
    return FlushResult::Failed;
  }
  // If the copy fails, damagedText_ stays set, so the next Flush tries again before touching the
  // file.
  if (damagedText_ && !KeepDamagedCopy()) return FlushResult::Failed;
  // The error names the path.
  if (Status written = Files::WriteAllTextAtomic(path, SerializePrefs(table_)); !written.ok()) {
    log_->Warning(written.error() + "; the data stays in memory");
    return FlushResult::Failed;
  }
  return FlushResult::Written;
}

void PreferenceStore::Set(std::string_view key, PrefValue value) {
  EnsureLoaded();
  auto it = table_.find(key);
  if (it == table_.end())
    table_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
  changed_ = true;
  ++revision_;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Set(key, PrefValue(std::in_place_type<std::string>, value));
}
void PreferenceStore::SetInt(std::string_view key, int32_t value) { Set(key, PrefValue(value)); }
void PreferenceStore::SetBool(std::string_view key, bool value) { Set(key, PrefValue(value)); }

void PreferenceStore::NoteTypeMismatch(std::string_view key, const PrefValue& stored, PrefType wanted,
                                       const std::string& used) {
  // The insertion fails for a key already noted, which limits the warnings to one per key until
  // the next Bind.
  if (!mismatched_.emplace(key).second) return;
  log_->Warning("key " + Quote(key) + " holds a " + std::string(TypeTag(TypeOf(stored))) + ", not a " +
                std::string(TypeTag(wanted)) + "; read as " + used +
                "; a copy of the file is kept before it is next written");
  KeepCopyBeforeNextWrite();
}

void PreferenceStore::NoteDamagedValue(std::string_view key, const std::string& why) {
  EnsureLoaded();
  if (!mismatched_.emplace(key).second) return;
  log_->Warning("key " + Quote(key) + " " + why + "; a copy of the file is kept before it is next written");
  KeepCopyBeforeNextWrite();
}

// The game would write its own value over a damaged one: keep what is on disk
// now (the file as loaded, or as last written, which still held the value).
void PreferenceStore::KeepCopyBeforeNextWrite() {
  if (damagedText_ || copyKept_) return;
  ReadResult onDisk = Files::ReadAllText(FilePath());
  // The table may already hold unsaved changes, so it stands in only when the file cannot be read.
  damagedText_ = onDisk.status == ReadStatus::Ok ? std::move(onDisk.text) : SerializePrefs(table_);
}

// Returns the stored value if its type fits. An absent key is added with the default, so a mere
// read can leave the store changed. A value of another type stays in the table and the caller gets
// the default, except for a 64-bit integer that fits in 32 bits.
template <class T>
T PreferenceStore::ReadWithDefault(std::string_view key, const T& defaultValue) {
  EnsureLoaded();
  auto it = table_.find(key);
  if (it == table_.end()) {
    table_.emplace(std::string(key), PrefValue(std::in_place_type<T>, defaultValue));
    changed_ = true;
    ++revision_;
    return defaultValue;
  }
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  if constexpr (std::is_same_v<T, int32_t>) {
    const int64_t* wide = std::get_if<int64_t>(&it->second);
    // A 64-bit 5 is returned as 5, but 3000000000 is out of range and gives the default.
    if (wide && *wide >= std::numeric_limits<int32_t>::min() && *wide <= std::numeric_limits<int32_t>::max()) {
      const auto value = static_cast<int32_t>(*wide);
      // Noted before the entry is replaced, because the copy may be made from the table and must
      // still show the old type.
      NoteTypeMismatch(key, it->second, PrefType::Int32, "its value " + std::to_string(value));
      it->second = value;
      ++revision_;
      return value;
    }
  }
  const PrefValue asValue(std::in_place_type<T>, defaultValue);
  NoteTypeMismatch(key, it->second, TypeOf(asValue),
                   "the default " + Quote(ValueText(asValue)) + ", the stored value kept");
  return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  return ReadWithDefault<std::string>(key, std::string(defaultValue));
}
int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) {
  return ReadWithDefault<int32_t>(key, defaultValue);
}
bool PreferenceStore::GetBool(std::string_view key, bool defaultValue) {
  return ReadWithDefault<bool>(key, defaultValue);
}

// Unlike GetBool, an absent key is not added to the table.
bool PreferenceStore::GetBoolWithoutDefault(std::string_view key) {
  EnsureLoaded();
  auto it = table_.find(key);
  if (it == table_.end()) return false;
  if (const bool* value = std::get_if<bool>(&it->second)) return *value;
  NoteTypeMismatch(key, it->second, PrefType::Boolean, "False, the stored value kept");
  return false;
}

void PreferenceStore::DeleteAll() {
  // Loading first keeps a later access from bringing the old entries back, and finds any damage
  // that needs a copy.
  EnsureLoaded();
  table_.clear();
  changed_ = true;
  ++revision_;
}

bool PreferenceStore::Has(std::string_view key) { return Find(key) != nullptr; }

// The result points into the table, so it must not be used after DeleteAll or Bind.
const PrefValue* PreferenceStore::Find(std::string_view key) {
  EnsureLoaded();
  auto it = table_.find(key);
  return it == table_.end() ? nullptr : &it->second;
}

const PrefsTable& PreferenceStore::Entries() {
  EnsureLoaded();
  return table_;
}

bool PreferenceStore::IsChanged() {
  EnsureLoaded();
  return changed_;
}

const std::string& PreferenceStore::LoadError() {
  EnsureLoaded();
  return loadError_;
}

}  // namespace mamori
