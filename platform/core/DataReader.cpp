#include "platform/core/DataReader.h"

#include <cmath>
#include <limits>

#include "platform/core/Files.h"

namespace mamori {

nlohmann::json DataReader::ParseFile(const std::filesystem::path& file) {
  ReadResult read = Files::ReadAllText(file);
  if (read.status == ReadStatus::Missing) throw DataError(file.string() + ": file not found");
  if (read.status == ReadStatus::Unreadable) throw DataError(file.string() + ": cannot read: " + read.error);
  try {
    return nlohmann::json::parse(read.text);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError(file.string() + ": not valid JSON (" + e.what() + ")");
  }
}

std::string DataReader::FieldPath(std::string_view key) const {
  if (key.empty()) return path_.empty() ? "(top level)" : path_;
  if (path_.empty()) return std::string(key);
  return path_ + "." + std::string(key);
}

void DataReader::Fail(std::string_view problem, std::string_view key) const {
  throw DataError(file_ + ": field " + FieldPath(key) + ": " + std::string(problem));
}

const nlohmann::json& DataReader::Required(std::string_view key) const {
  if (!node_->is_object()) Fail("expected an object");
  auto it = node_->find(key);
  if (it == node_->end()) Fail("missing", key);
  return *it;
}

DataReader DataReader::Child(std::string_view key) const { return DataReader(file_, Required(key), FieldPath(key)); }

DataReader DataReader::Element(size_t index) const {
  if (!node_->is_array() || index >= node_->size()) Fail("no element " + std::to_string(index));
  return DataReader(file_, (*node_)[index], path_ + "[" + std::to_string(index) + "]");
}

size_t DataReader::ArraySize() const {
  if (!node_->is_array()) Fail("expected an array");
  return node_->size();
}

std::string DataReader::String(std::string_view key) const {
  const auto& v = Required(key);
  if (!v.is_string()) Fail("expected a text", key);
  return v.get<std::string>();
}

std::string DataReader::String(std::string_view key, std::string_view fallback) const {
  if (!Has(key) || (*node_)[std::string(key)].is_null()) return std::string(fallback);
  return String(key);
}

float DataReader::Float(std::string_view key) const {
  const auto& v = Required(key);
  if (!v.is_number()) Fail("expected a number", key);
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail("number out of range", key);
  return static_cast<float>(d);
}

float DataReader::Float(std::string_view key, float fallback) const { return Has(key) ? Float(key) : fallback; }

int DataReader::Int(std::string_view key) const {
  const auto& v = Required(key);
  if (!v.is_number_integer()) Fail("expected a whole number", key);
  auto i = v.get<int64_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) Fail("number out of range", key);
  return static_cast<int>(i);
}

int DataReader::Int(std::string_view key, int fallback) const { return Has(key) ? Int(key) : fallback; }

bool DataReader::Bool(std::string_view key, bool fallback) const {
  if (!Has(key)) return fallback;
  const auto& v = Required(key);
  if (!v.is_boolean()) Fail("expected true or false", key);
  return v.get<bool>();
}

}  // namespace mamori
