#pragma once
// What the content that loads when the game starts (friend kinds, enemy
// kinds) found wrong with its files. An engine service: the scenes that need
// that content show the first problem on the error screen instead of playing
// on with defaults.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace mamori {

class ContentProblems : public EngineService {
 public:
  explicit ContentProblems(Engine&) {}

  // A load error, as the data reader words it ("FILE: field PATH: PROBLEM").
  void Add(std::string problem) { problems_.push_back(std::move(problem)); }
  const std::vector<std::string>& all() const { return problems_; }
  bool empty() const { return problems_.empty(); }
  // The first problem and how many more there are; empty when none.
  std::string Summary() const;
  // Throws DataError with the summary when there is any problem.
  void ThrowIfAny() const;

 private:
  std::vector<std::string> problems_;
};

}  // namespace mamori
