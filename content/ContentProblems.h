#pragma once
// What the content that loads when the game starts (friend kinds, enemy
// kinds, the level-up room's lines) found wrong with its files. An engine
// service: the scenes that need that content show the first problem on the
// error screen instead of playing on with defaults.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace mamori {

enum class ContentArea { Friends, Enemies, LevelUpLines };

class ContentProblems : public EngineService {
 public:
  explicit ContentProblems(Engine&) {}

  // A load error, as the data reader words it ("FILE: field PATH: PROBLEM").
  void Add(ContentArea area, std::string problem) { problems_.push_back({area, std::move(problem)}); }
  // The first problem of these areas and how many more there are; empty when none.
  std::string Summary(std::initializer_list<ContentArea> areas) const;
  // Throws DataError with the summary when any of these areas has a problem.
  void ThrowIfAny(std::initializer_list<ContentArea> areas) const;

 private:
  struct Problem {
    ContentArea area;
    std::string text;
  };
  std::vector<Problem> problems_;
};

}  // namespace mamori
