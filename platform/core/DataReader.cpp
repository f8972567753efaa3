/*
 * Loads a JSON file within fixed size and nesting limits, then hands out its values by type, with
 * a DataError that names file and field when a check fails. ParseFile checks the limits before it
 * parses, and parses refused text a second time through BreakFinder to learn where it broke. A
 * reader is a view of one node; Child and Element make readers for nodes below it and lengthen the
 * path that errors print. Getters reach a member through Required or Child, and those with a
 * fallback ask Has first. Readers only point into the parsed tree, so it must outlive them.
 */
#include "platform/core/DataReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/ContentPath.h"
#include "platform/core/Files.h"
#include "platform/core/Quote.h"

namespace mamori {
namespace {

using Json = nlohmann::json;

// A key as it reads in a field path: plain names as they are, others quoted.
std::string KeyInPath(std::string_view key) {
  bool plain = !key.empty() && key.size() <= 64;
  for (char c : key)
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
  // Quoting keeps a key such as a.b from reading as two steps of the path.
  return plain ? std::string(key) : Quote(key, 40);
}

// Follows a parse to say in which field it broke: a second pass over text
// that the DOM parser refused, so well-formed files pay nothing for it.
class BreakFinder : public nlohmann::json_sax<Json> {
 public:
  std::string path;    // of the value being read when the parse broke
  std::string reason;  // without the library's "[json.exception...]" and "last read"
  std::string token;   // the text last read
  size_t byte = 0;

  bool null() override { return Value() && Done(); }
  bool boolean(bool) override { return Value() && Done(); }
  bool number_integer(number_integer_t) override { return Value() && Done(); }
  bool number_unsigned(number_unsigned_t) override { return Value() && Done(); }
  bool number_float(number_float_t, const string_t&) override { return Value() && Done(); }
  bool string(string_t&) override { return Value() && Done(); }
  bool binary(binary_t&) override { return Value() && Done(); }
  bool start_object(std::size_t) override {
    // Counted before the push: the new object is an element of the array around it, and after the
    // push Value would look at the object's own level instead.
    Value();
    levels_.push_back(Level{});
    return true;
  }
  bool key(string_t& k) override {
    levels_.back().key = k;
    levels_.back().keyed = true;
    return true;
  }
  bool end_object() override {
    // Popped first, so that Done closes the parent's field that held this object.
    levels_.pop_back();
    return Done();
  }
  bool start_array(std::size_t) override {
    Value();
    Level array;
    array.array = true;
    levels_.push_back(array);
    return true;
  }
  bool end_array() override {
    levels_.pop_back();
    return Done();
  }
  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& ex) override {
    byte = position;
    token = lastToken;
    // The library's id for a number too large to store; the text itself is valid JSON, so a
    // plainer reason is given.
    if (ex.id == 406) {
      reason = "number out of range";
    } else {
      reason = ex.what();
      if (size_t end = reason.find("] "); reason.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
        reason.erase(0, end + 2);
      // The text last read is kept in token and printed by ParseFile, so the library's copy of it
      // goes, with whatever follows.
      if (size_t tail = reason.find("; last read:"); tail != std::string::npos) reason.erase(tail);
    }
    // Joins the open levels from the outside in. For {"waves":[1,{"a":tru the levels are an object
    // at key waves, an array with 2 elements begun, and an object at key a. The array is not
    // innermost, so its index is 2 - 1, and the path becomes waves[1].a.
    for (size_t i = 0; i < levels_.size(); ++i) {
      const Level& l = levels_[i];
      const bool innermost = i + 1 == levels_.size();
      if (l.array) {
        // The element being read; outer levels are inside their last one.
        const size_t index = innermost ? l.count : l.count - 1;
        path += "[" + std::to_string(index) + "]";
      } else if (l.keyed) {
        path += (path.empty() ? "" : ".") + KeyInPath(l.key);
      }
    }
    return false;
  }

 private:
  // One open array or object; levels_ holds them outermost first and is empty while a bare
  // top-level value is read.
  struct Level {
    bool array = false;
    size_t count = 0;  // elements begun, in an array
    std::string key;   // the last key read, in an object
    bool keyed = false;
  };
  // A value begins: in an array, the next element.
  bool Value() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().count;
    return true;
  }
  // A value ended: in an object, the next thing read is a key.
  bool Done() {
    // Without this, a break between two fields would be blamed on the field that had just been
    // read whole.
    if (!levels_.empty() && !levels_.back().array) levels_.back().keyed = false;
    return true;
  }
  std::vector<Level> levels_;
};

// How deep arrays and objects nest, strings skipped: a data asset nests a few
// levels, and a file of a million "[" would cost the parser gigabytes.
size_t NestingDepth(std::string_view text) {
  // Runs over raw text before any parse, so it must cope with malformed input.
  // {"a":[1,{"b":"[["}]} gives 3: the brackets inside the string do not count.
  size_t depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket is ignored at depth 0, where the unsigned counter would wrap; the
      // parser reports it later.
      --depth;
    }
  }
  return deepest;
}

// Nine significant digits are enough to tell any two floats apart, and 0.1 still prints as 0.1.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

Json DataReader::ParseFile(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // Checked before the read, so an oversized file is not loaded. If the size cannot be had, the
  // read below finds out why and reports it.
  if (!ec && size > kMaxDataFileBytes)
    throw DataError(file.string() + ": " + std::to_string(size) + " bytes, more than a data file may hold (" +
                    std::to_string(kMaxDataFileBytes) + ")");
  ReadResult read = Files::ReadAllText(file);
  if (read.status == ReadStatus::Missing) throw DataError(file.string() + ": file not found");
  if (read.status == ReadStatus::Unreadable) throw DataError(file.string() + ": cannot read: " + read.error);
  if (const size_t depth = NestingDepth(read.text); depth > kMaxDataNesting)
    throw DataError(file.string() + ": arrays and objects nest " + std::to_string(depth) +
                    " deep, more than allowed (at most " + std::to_string(kMaxDataNesting) + ")");
  // With exceptions off, a failure comes back as a discarded value, which leads to the second
  // pass.
  Json json = Json::parse(read.text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_discarded()) return json;
  BreakFinder finder;
  Json::sax_parse(read.text, &finder);
  throw DataError(file.string() + ": " + (finder.path.empty() ? "" : "field " + finder.path + ": ") +
                  "not valid JSON at byte " + std::to_string(finder.byte) + ": " + finder.reason + ", near " +
                  Quote(finder.token, 40));
}

std::string DataReader::FieldPath(std::string_view key) const {
  // An empty key means this node itself, not a member with an empty name.
  if (key.empty()) return path_.empty() ? "(top level)" : path_;
  if (path_.empty()) return std::string(key);
  return path_ + "." + std::string(key);
}

void DataReader::OnlyFields(std::initializer_list<std::string_view> fields) const {
  OnlyFields(std::span<const std::string_view>(fields.begin(), fields.size()));
}

void DataReader::OnlyFields(std::span<const std::string_view> fields) const {
  if (!node_->is_object()) Fail("expected an object");
  // Stops at the first unknown field; the library keeps members sorted by key, so that is the
  // first by name, not by place in the file.
  for (const auto& [key, value] : node_->items()) {
    if (std::find(fields.begin(), fields.end(), key) != fields.end()) continue;
    std::string known;
    for (std::string_view f : fields) known += (known.empty() ? "" : ", ") + std::string(f);
    Fail("unknown field (this record has " + (known.empty() ? std::string("none") : known) + ")", key);
  }
}

// Always throws, so code after a failed check may rely on what was checked.
void DataReader::Fail(std::string_view problem, std::string_view key) const {
  throw DataError(file_ + ": field " + FieldPath(key) + ": " + std::string(problem));
}

const Json& DataReader::Required(std::string_view key) const {
  if (!node_->is_object()) Fail("expected an object");
  auto it = node_->find(key);
  // Only an absent key is missing; a null passes here and fails the caller's type check.
  if (it == node_->end()) Fail("missing", key);
  return *it;
}

// The new path already includes the key, so the child's own Fail calls need no key to name the
// field.
DataReader DataReader::Child(std::string_view key) const { return DataReader(file_, Required(key), FieldPath(key)); }

DataReader DataReader::Element(size_t index) const {
  if (!node_->is_array() || index >= node_->size()) Fail("no element " + std::to_string(index));
  return DataReader(file_, (*node_)[index], path_ + "[" + std::to_string(index) + "]");
}

size_t DataReader::ArraySize() const {
  if (!node_->is_array()) Fail("expected an array");
  return node_->size();
}

size_t DataReader::ArraySize(size_t max, std::string_view what) const {
  const size_t n = ArraySize();
  if (n > max)
    Fail(std::to_string(n) + " " + std::string(what) + ", more than allowed (at most " + std::to_string(max) + ")");
  return n;
}

std::string DataReader::String(std::string_view key) const {
  const auto& v = Required(key);
  if (!v.is_string()) Fail("expected a text", key);
  return v.get<std::string>();
}

std::string DataReader::String(std::string_view key, std::string_view fallback) const {
  // A null text counts as absent, unlike in the number and bool getters. Has must come first:
  // operator[] on a const object requires the key to exist.
  if (!Has(key) || (*node_)[std::string(key)].is_null()) return std::string(fallback);
  return String(key);
}

float DataReader::AsFloat(double lo, double hi) const {
  if (!node_->is_number()) Fail("expected a number");
  const double d = node_->get<double>();
  // 1e39 is a valid double but lies beyond the largest float, about 3.4e38, so it is refused
  // before the cast.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail("number out of range");
  if (d < lo || d > hi) Fail("must be from " + Number(lo) + " to " + Number(hi) + ", is " + Number(d));
  return static_cast<float>(d);
}

float DataReader::Float(std::string_view key) const {
  constexpr double kMax = std::numeric_limits<float>::max();
  return Child(key).AsFloat(-kMax, kMax);
}

// Has is also false when this node is not an object, so the fallback is returned then too.
// Fallbacks are not checked against a range, here or in the other getters.
float DataReader::Float(std::string_view key, float fallback) const { return Has(key) ? Float(key) : fallback; }

float DataReader::Float(std::string_view key, double lo, double hi) const { return Child(key).AsFloat(lo, hi); }

float DataReader::Float(std::string_view key, float fallback, double lo, double hi) const {
  return Has(key) ? Float(key, lo, hi) : fallback;
}

int DataReader::Int(std::string_view key) const {
  return Int(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// One int after the key is a fallback, two are the inclusive bounds.
int DataReader::Int(std::string_view key, int fallback) const { return Has(key) ? Int(key) : fallback; }

int DataReader::Int(std::string_view key, int lo, int hi) const {
  const auto& v = Required(key);
  // Goes by how the number is written: 3.0 and 1e3 are floats to the library and are refused.
  if (!v.is_number_integer()) Fail("expected a whole number", key);
  // Unsigned beyond int64 would wrap if read as signed.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
    Fail("number out of range", key);
  const auto i = v.get<int64_t>();
  // Large positive numbers were stopped above, so this catches negative ones such as -3000000000.
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) Fail("number out of range", key);
  if (i < lo || i > hi)
    Fail("must be from " + std::to_string(lo) + " to " + std::to_string(hi) + ", is " + std::to_string(i), key);
  return static_cast<int>(i);
}

bool DataReader::Bool(std::string_view key, bool fallback) const {
  if (!Has(key)) return fallback;
  const auto& v = Required(key);
  if (!v.is_boolean()) Fail("expected true or false", key);
  return v.get<bool>();
}

std::string DataReader::ContentPath(std::string_view key, const ContentFolder& folder,
                                    std::string_view fallback) const {
  std::string path = String(key, fallback);
  // An empty path means no file was named; it returns here because Resolve refuses empty paths. A
  // fallback that is not empty is resolved like a written path.
  if (path.empty()) return path;
  const auto resolved = folder.Resolve(path);
  if (!resolved.problem.empty()) Fail(Quote(path) + " " + resolved.problem, key);
  return path;
}

std::string DataReader::ContentFile(std::string_view key, const ContentFolder& folder, std::string_view what) const {
  std::string path = ContentPath(key, folder, "");
  if (path.empty()) return path;
  std::error_code ec;
  // Resolved again to get the full path, as ContentPath returns it as written. A folder does not
  // count as a file, and a failed lookup reads as no file instead of throwing.
  if (!std::filesystem::is_regular_file(folder.Resolve(path).file, ec))
    Fail("no " + std::string(what) + " file " + Quote(path), key);
  return path;
}

}  // namespace mamori
