#pragma once
// The text of "PlayerPrefs.txt": one line of typed key-value entries. Pure
// functions shared by the preference store and the save tool; files written by one build must read in another.
#include <cstdint>
#include <functional>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Log.h"

namespace mamori {

// A stored value. The game stores text, 32-bit integers and booleans; the
// format also carries 32-bit floats and 64-bit integers.
using PrefValue = std::variant<std::string, int32_t, bool, float, int64_t>;

// Same order as the alternatives of PrefValue.
enum class PrefType { String = 0, Int32 = 1, Boolean = 2, Single = 3, Int64 = 4 };

// Sorted so that dumps and written files come out the same every time; the
// format itself gives the order no meaning.
using PrefsTable = std::map<std::string, PrefValue, std::less<>>;

inline PrefType TypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

// "System.String", "System.Int32", "System.Boolean", "System.Single", "System.Int64".
std::string_view TypeTag(PrefType type);
std::optional<PrefType> ParseTypeTag(std::string_view tag);

// Text form as in the file: text unchanged, integers in decimal, "True"/"False",
// floats as the shortest decimal that reads back to the same float.
std::string ValueText(const PrefValue& value);
// Reads a text form under a tag: booleans in any letter case, numbers strictly
// decimal (no spaces, no "+"), the whole text consumed. nullopt if it does not parse.
std::optional<PrefValue> ParseValueText(PrefType type, std::string_view text);

// "\" -> "\\", then ";" -> "\;", then ":" -> "\:". Unescape undoes it in the
// reverse order, so every text survives a write and a read.
std::string Escape(std::string_view text);
std::string Unescape(std::string_view text);

// The whole file: entries "key : value : tag" joined by " ; ", no line end.
// A byte-order mark comes first only when the first key begins with U+FEFF,
// which a reader would otherwise drop as the mark.
std::string SerializePrefs(const PrefsTable& table);

struct PrefsProblem {
  LogLevel level;
  std::string text;
};

// Kept in full; beyond them only counted, so that a huge damaged file costs
// no more memory than its table.
inline constexpr size_t kMaxPrefsProblems = 100;

struct PrefsParseResult {
  PrefsTable table;
  // The first kMaxPrefsProblems damaged entries or duplicate keys, in file
  // order. Empty for any file this format writes.
  std::vector<PrefsProblem> problems;
  size_t problemCount = 0;  // all of them, kept or not
};

// Accepts one leading byte-order mark and one trailing "\n" or "\r\n". A
// damaged entry is skipped and reported; every other entry loads. A repeated
// key keeps its last value. File content in problems is quoted.
PrefsParseResult ParsePrefs(std::string_view text);

}  // namespace mamori
