#pragma once
// Reads a JSON data asset field by field and names the file and the field
// path ("waves[2].m_delayTimeSec") in every error. Loaders of data assets
// build their plain structs through it.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mamori {

class ContentFolder;

// A data asset that cannot be used; what() reads "FILE: field PATH: PROBLEM".
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Far beyond any data asset the game ships (a stage is a few kilobytes).
inline constexpr std::uintmax_t kMaxDataFileBytes = 4 * 1024 * 1024;
inline constexpr size_t kMaxDataNesting = 64;

class DataReader {
 public:
  // Parses the file; throws DataError naming it when it is missing, too
  // large, or not JSON (then also the field where the JSON broke).
  static nlohmann::json ParseFile(const std::filesystem::path& file);

  DataReader(std::string file, const nlohmann::json& node, std::string path = {})
      : file_(std::move(file)), node_(&node), path_(std::move(path)) {}

  const nlohmann::json& node() const { return *node_; }
  const std::string& path() const { return path_; }
  const std::string& file() const { return file_; }

  bool Has(std::string_view key) const { return node_->is_object() && node_->contains(key); }
  // The member `key`, which must exist (and be an object or array when asked).
  DataReader Child(std::string_view key) const;
  DataReader Element(size_t index) const;
  size_t ArraySize() const;  // throws unless the node is an array
  // Also throws when the array has more than `max` elements, naming the limit.
  size_t ArraySize(size_t max, std::string_view what) const;

  std::string String(std::string_view key) const;
  std::string String(std::string_view key, std::string_view fallback) const;
  float Float(std::string_view key) const;
  float Float(std::string_view key, float fallback) const;
  // Within [lo, hi], checked before the number is narrowed to a float.
  float Float(std::string_view key, double lo, double hi) const;
  float Float(std::string_view key, float fallback, double lo, double hi) const;
  // This node as a number within [lo, hi].
  float AsFloat(double lo, double hi) const;
  int Int(std::string_view key) const;
  int Int(std::string_view key, int fallback) const;
  int Int(std::string_view key, int lo, int hi) const;
  bool Bool(std::string_view key, bool fallback) const;
  // A path inside the content folder (a sprite, a sound): relative, without
  // "..", and not leading out through a symbolic link. Kept as written.
  std::string ContentPath(std::string_view key, const ContentFolder& folder, std::string_view fallback) const;
  // As ContentPath, and the file must be there ("no picture file ..." naming
  // `what`), so that a missing file is reported when the data loads, not
  // first when (if ever) it is drawn or played. "" when absent.
  std::string ContentFile(std::string_view key, const ContentFolder& folder, std::string_view what) const;

  // The one rule for every record: this node is an object whose members are
  // all among `fields`; any other is an error naming it and the fields the
  // record has, so that a misspelt field is never taken for its default.
  void OnlyFields(std::initializer_list<std::string_view> fields) const;
  void OnlyFields(std::span<const std::string_view> fields) const;

  // Throws DataError for this node (or its member `key`).
  [[noreturn]] void Fail(std::string_view problem, std::string_view key = {}) const;

 private:
  std::string FieldPath(std::string_view key) const;
  const nlohmann::json& Required(std::string_view key) const;

  std::string file_;
  const nlohmann::json* node_;
  std::string path_;
};

}  // namespace mamori
