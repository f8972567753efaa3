#pragma once
// The one result of a call that can fail, across platform/ and app/: a value
// or the one-line error that stopped it, or a Status where there is no value.
// [[nodiscard]]: an error is looked at or passed on, never dropped unseen.
// (Loading content unwinds a deep parse with the data reader's DataError instead.)
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Assert.h"

namespace mamori {

// Why a call failed: one line naming the problem.
struct Error {
  std::string text;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Error error) : error_(std::move(error.text)) {}

  bool ok() const { return value_.has_value(); }
  const std::string& error() const { return error_; }
  T& value() {
    MAMORI_ASSERT(ok(), "the value of a failed call was asked for");
    return *value_;
  }
  const T& value() const {
    MAMORI_ASSERT(ok(), "the value of a failed call was asked for");
    return *value_;
  }

 private:
  std::optional<T> value_;
  std::string error_;
};

class [[nodiscard]] Status {
 public:
  Status() = default;  // done
  Status(Error error) : error_(std::move(error.text)) {
    MAMORI_ASSERT(!error_.empty(), "a failure says what went wrong");
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::string error_;
};

}  // namespace mamori
