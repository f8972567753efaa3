#pragma once
// Reads a JSON data asset field by field and names the file and the field
// path ("waves[2].m_delayTimeSec") in every error. Loaders of data assets
// build their plain structs through it.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mamori {

// A data asset that cannot be used; what() reads "FILE: field PATH: PROBLEM".
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataReader {
 public:
  // Parses the file; throws DataError naming it when it is missing or not JSON.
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

  std::string String(std::string_view key) const;
  std::string String(std::string_view key, std::string_view fallback) const;
  float Float(std::string_view key) const;
  float Float(std::string_view key, float fallback) const;
  int Int(std::string_view key) const;
  int Int(std::string_view key, int fallback) const;
  bool Bool(std::string_view key, bool fallback) const;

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
