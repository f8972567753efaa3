/*
 * Filters the recorded problems by area and turns them into one short text, or into an exception
 * carrying it.
 */
#include "content/ContentProblems.h"

#include <algorithm>

#include "platform/core/DataReader.h"

namespace mamori {

std::string ContentProblems::Summary(std::initializer_list<ContentArea> areas) const {
  std::string first;
  size_t count = 0;
  for (const Problem& p : problems_) {
    if (std::find(areas.begin(), areas.end(), p.area) == areas.end()) continue;
    if (count++ == 0) first = p.text;
  }
  // Three matches give the first text plus "(2 more problems in the log)"; two give "(1 more
  // problem in the log)".
  if (count > 1)
    first += "\n(" + std::to_string(count - 1) + (count == 2 ? " more problem" : " more problems") + " in the log)";
  return first;
}

void ContentProblems::ThrowIfAny(std::initializer_list<ContentArea> areas) const {
  if (std::string summary = Summary(areas); !summary.empty()) throw DataError(summary);
}

}  // namespace mamori
