/*
 * Converts the preference table to text and back. An entry is written as key, value and type tag,
 * and entries are joined by their own separator. SerializePrefs escapes keys and values so that no
 * separator can appear inside them; ParsePrefs cuts at the separators first and unescapes the
 * pieces afterwards, so both directions must change together. Damage is confined to its entry: a
 * bad one is reported and skipped, and the rest still load.
 */
#include "progress/PrefsFormat.h"

#include <array>
#include <charconv>
#include <type_traits>

#include "platform/core/Quote.h"

namespace mamori {
namespace {

// The spaces belong to the separators. Escape puts a backslash between the space and the sign, so
// " ; " inside a value becomes " \; " and no longer matches.
constexpr std::string_view kEntrySeparator = " ; ";
constexpr std::string_view kFieldSeparator = " : ";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// TypeTag and ParseTypeTag cast between a tag's index here and PrefType, so the order must follow
// the enum's values.
constexpr std::array<std::string_view, 5> kTags = {"System.String", "System.Int32", "System.Boolean",
                                                   "System.Single", "System.Int64"};

// Works in one pass and does not search the text it has inserted, so replacing one backslash by
// two comes to an end. `from` must not be empty, or the position would never advance.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  size_t hit = text.find(from);
  if (hit == std::string::npos) return;  // the usual case: no allocation
  std::string out;
  out.reserve(text.size() + to.size());
  size_t pos = 0;
  for (; hit != std::string::npos; hit = text.find(from, pos)) {
    out.append(text, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text, pos, std::string::npos);
  text = std::move(out);
}

// The first three fields of an entry and how many there are in all, without
// building a list: a huge damaged file must not cost a piece per field.
struct Fields {
  std::array<std::string_view, 3> first;
  size_t count = 0;
};

// "volume : 80 : System.Int32" gives "volume", "80" and "System.Int32" with count 3. A piece
// without a separator is one field, so the count is at least 1.
Fields SplitFields(std::string_view piece) {
  Fields f;
  size_t pos = 0;
  while (true) {
    size_t hit = piece.find(kFieldSeparator, pos);
    if (f.count < f.first.size())
      f.first[f.count] = piece.substr(pos, hit == std::string_view::npos ? std::string_view::npos : hit - pos);
    // Counts on past the three kept fields, so that ParsePrefs can report the surplus.
    ++f.count;
    if (hit == std::string_view::npos) return f;
    pos = hit + kFieldSeparator.size();
  }
}

// Calls `each` for every non-empty piece between entry separators.
template <class F>
void ForEachEntry(std::string_view text, F&& each) {
  size_t pos = 0;
  while (true) {
    size_t hit = text.find(kEntrySeparator, pos);
    std::string_view piece = text.substr(pos, hit == std::string_view::npos ? std::string_view::npos : hit - pos);
    // Two separators in a row, or one at the end, leave an empty piece, which is not an error.
    if (!piece.empty()) each(piece);
    if (hit == std::string_view::npos) return;
    pos = hit + kEntrySeparator.size();
  }
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>)
    r = std::from_chars(text.data(), end, value, std::chars_format::general);
  else
    r = std::from_chars(text.data(), end, value, 10);
  // The whole text must be the number: "12x" stops before the end, " 12" and "+12" do not parse,
  // and 2147483648 is out of range for an int32_t.
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return value;
}

// `lower` must already be in lower case. Only ASCII letters are folded, so the locale has no
// influence.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view TypeTag(PrefType type) { return kTags[static_cast<size_t>(type)]; }

std::optional<PrefType> ParseTypeTag(std::string_view tag) {
  for (size_t i = 0; i < kTags.size(); ++i)
    if (kTags[i] == tag) return static_cast<PrefType>(i);
  return std::nullopt;
}

std::string ValueText(const PrefValue& value) {
  switch (TypeOf(value)) {
    case PrefType::String: return std::get<std::string>(value);
    case PrefType::Int32: return std::to_string(std::get<int32_t>(value));
    case PrefType::Boolean: return std::get<bool>(value) ? "True" : "False";
    case PrefType::Single: {
      char buf[64];
      // Without a precision, to_chars writes the shortest text that reads back as the same float,
      // such as "0.1" for 0.1f.
      auto r = std::to_chars(buf, buf + sizeof buf, std::get<float>(value));
      return std::string(buf, r.ptr);
    }
    case PrefType::Int64: return std::to_string(std::get<int64_t>(value));
  }
  return {};
}

std::optional<PrefValue> ParseValueText(PrefType type, std::string_view text) {
  switch (type) {
    case PrefType::String: return PrefValue(std::in_place_type<std::string>, text);
    case PrefType::Int32:
      if (auto v = ParseNumber<int32_t>(text)) return PrefValue(*v);
      return std::nullopt;
    case PrefType::Boolean:
      if (EqualsIgnoringCase(text, "true")) return PrefValue(true);
      if (EqualsIgnoringCase(text, "false")) return PrefValue(false);
      return std::nullopt;
    case PrefType::Single:
      if (auto v = ParseNumber<float>(text)) return PrefValue(*v);
      return std::nullopt;
    case PrefType::Int64:
      if (auto v = ParseNumber<int64_t>(text)) return PrefValue(*v);
      return std::nullopt;
  }
  return std::nullopt;
}

std::string Escape(std::string_view text) {
  std::string out(text);
  ReplaceAll(out, "\\", "\\\\");
  ReplaceAll(out, ";", "\\;");
  ReplaceAll(out, ":", "\\:");
  return out;
}

// Takes back what Escape did. A backslash followed by a semicolon is stored as \\\; and the first
// step makes it \\; while the last makes it \; again.
std::string Unescape(std::string_view text) {
  std::string out(text);
  ReplaceAll(out, "\\;", ";");
  ReplaceAll(out, "\\:", ":");
  ReplaceAll(out, "\\\\", "\\");
  return out;
}

std::string SerializePrefs(const PrefsTable& table) {
  std::string out;
  out.reserve(table.size() * 40);
  // A reader drops one mark at the start, so a first key that begins with
  // one needs another in front of it.
  if (!table.empty() && table.begin()->first.starts_with(kBom)) out.append(kBom);
  bool first = true;
  for (const auto& [key, value] : table) {
    if (!first) out.append(kEntrySeparator);
    first = false;
    out.append(Escape(key));
    out.append(kFieldSeparator);
    out.append(Escape(ValueText(value)));
    out.append(kFieldSeparator);
    // Tags contain no backslash, semicolon or colon, so they need no escaping.
    out.append(TypeTag(TypeOf(value)));
  }
  return out;
}

PrefsParseResult ParsePrefs(std::string_view text) {
  PrefsParseResult result;
  // One mark, once: a second U+FEFF is part of the first key.
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  // One line ending at the end is dropped, as it would otherwise stick to the last type tag and
  // make that entry unsupported.
  if (text.ends_with('\n')) {
    text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
  }
  if (text.empty()) return result;

  // The message is only built for a problem that is kept.
  auto report = [&](LogLevel level, auto&& message) {
    // The count rises even when the list is full, which lets the caller tell how many problems are
    // not listed.
    if (result.problemCount++ < kMaxPrefsProblems) result.problems.push_back({level, message()});
  };
  std::map<std::string, size_t, std::less<>> seenAt;  // key -> entry number of its last occurrence

  size_t number = 0;
  ForEachEntry(text, [&](std::string_view piece) {
    // Numbers start at 1 and count non-empty pieces only.
    auto entry = [n = ++number] { return "entry " + std::to_string(n); };
    const Fields fields = SplitFields(piece);
    if (fields.count < 3) {
      report(LogLevel::Warning, [&] {
        return entry() + " has " + std::to_string(fields.count) + (fields.count == 1 ? " field" : " fields") +
               ", needs 3 (key : value : type); skipped: " + Quote(piece);
      });
      return;
    }
    // Unescaped only after the split, since a restored " : " would otherwise be taken for a
    // separator.
    std::string key = Unescape(fields.first[0]);
    auto where = [&] { return entry() + ", key " + Quote(key); };
    std::string_view tag = fields.first[2];
    auto type = ParseTypeTag(tag);
    if (!type) {
      // Support searches logs for this exact start: "Unsupported type: " and the tag.
      report(LogLevel::Error, [&] { return "Unsupported type: " + Quote(tag) + " (" + where() + "); skipped"; });
      return;
    }
    std::string valueText = Unescape(fields.first[1]);
    auto value = ParseValueText(*type, valueText);
    // Skipped before the key is recorded, so an earlier valid entry with the same key keeps its
    // value.
    if (!value) {
      report(LogLevel::Warning,
             [&] { return where() + ": " + Quote(valueText) + " is not a valid " + std::string(tag) + "; skipped"; });
      return;
    }
    if (fields.count > 3)
      report(LogLevel::Warning,
             [&] { return where() + " has " + std::to_string(fields.count) + " fields; the first three were used"; });
    if (auto seen = seenAt.find(key); seen != seenAt.end()) {
      report(LogLevel::Warning, [&] {
        return "key " + Quote(key) + " occurs more than once (" + std::to_string(seen->second) + " and " +
               entry() + "); the last one wins";
      });
      // Remembers the latest occurrence: a key in entries 1, 4 and 6 is reported as 1 and 4, then
      // as 4 and 6.
      seen->second = number;
    } else {
      seenAt.emplace(key, number);
    }
    // The key is moved away here, so its other uses have to come before.
    result.table.insert_or_assign(std::move(key), std::move(*value));
  });
  return result;
}

}  // namespace mamori
