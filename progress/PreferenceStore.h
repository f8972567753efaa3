#pragma once
// The preference store: the typed key-value table behind the save data, loaded
// from one file on first use and written back whole by Flush. One per process.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "progress/PrefsFormat.h"

namespace mamori {

// The save file's name in the data folder.
inline constexpr const char* kSaveFileName = "PlayerPrefs.txt";
// The save file of a data folder.
inline std::filesystem::path SaveFileIn(const std::filesystem::path& dataDir) { return dataDir / kSaveFileName; }

enum class FlushResult {
  Unchanged,  // nothing was set since the start, so the file was left alone
  Written,
  Failed,  // reported in the log; the table in memory is unchanged
};

class PreferenceStore {
 public:
  // The process-wide store; the only global state the game keeps.
  static PreferenceStore& Instance();

  const std::filesystem::path& FilePath();
  Log& GetLog() { return *log_; }
  Clock& GetClock() { return *clock_; }

  // Each adds the key or replaces its value, then sets the changed mark.
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int32_t value);
  void SetBool(std::string_view key, bool value);
  void Set(std::string_view key, PrefValue value);

  // An absent key gets the default stored (and the changed mark set). A value
  // stored under another type counts as damage (the file is copied before it
  // is next written): a 64-bit integer that fits is read as that value (and
  // stored as 32-bit from then on); any other is left in place, and the read
  // warns and returns the default.
  std::string GetString(std::string_view key, std::string_view defaultValue);
  int32_t GetInt(std::string_view key, int32_t defaultValue);
  bool GetBool(std::string_view key, bool defaultValue);
  // False for an absent key; stores nothing.
  bool GetBoolWithoutDefault(std::string_view key);
  // A reader found `key`'s value of the right type but unusable (`why`):
  // warns, and the file is copied before it is next written, as for any damage.
  void NoteDamagedValue(std::string_view key, const std::string& why);

  // Empties the table and sets the changed mark, so that the next flush
  // writes the emptied table.
  void DeleteAll();
  // Writes the whole table atomically if anything was ever set. A damaged file
  // gets a copy beside it first; a file that could not be read is never written.
  FlushResult Flush();

  // Raw access for the save tool: no defaults stored, no type checks.
  bool Has(std::string_view key);
  const PrefValue* Find(std::string_view key);
  const PrefsTable& Entries();
  bool IsChanged();
  // Moves whenever the table may have changed (set, default stored, loaded,
  // emptied, rebound): a reader may keep what it read while it stays put.
  uint64_t revision() const { return revision_; }
  // Why the file exists but could not be read; empty when it loaded or is missing.
  const std::string& LoadError();

 private:
  friend class StoreBinding;  // the only way to bind: scoped

  PreferenceStore() = default;
  // Points the store at a file, a log and a clock (null: the store's own) and
  // forgets the table, so that the next use loads again.
  void Bind(std::filesystem::path filePath, Log* log, Clock* clock);
  // Back to the unbound state: "PlayerPrefs.txt" in the resolved data folder,
  // the store's own log (echoed to stderr) and the system clock.
  void Unbind();

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  void EnsureLoaded();
  bool KeepDamagedCopy();
  void NoteTypeMismatch(std::string_view key, const PrefValue& stored, PrefType wanted, const std::string& used);
  void KeepCopyBeforeNextWrite();
  template <class T>
  T ReadWithDefault(std::string_view key, const T& defaultValue);

  std::filesystem::path path_;  // empty until bound or first resolved
  Log ownLog_;
  Clock ownClock_;
  Log* log_ = &ownLog_;
  Clock* clock_ = &ownClock_;

  bool loaded_ = false;
  bool changed_ = false;
  uint64_t revision_ = 0;
  PrefsTable table_;
  // Set when the file exists but could not be read: writing it would destroy
  // what it holds, so it is never written.
  std::string loadError_;
  // The bytes of a damaged file, until a copy of them is kept.
  std::optional<std::string> damagedText_;
  bool copyKept_ = false;
  // Keys already read under another type: reported and counted once.
  std::set<std::string, std::less<>> mismatched_;
};

}  // namespace mamori
