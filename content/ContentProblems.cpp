#include "content/ContentProblems.h"

#include "platform/core/DataReader.h"

namespace mamori {

std::string ContentProblems::Summary() const {
  if (problems_.empty()) return {};
  std::string text = problems_.front();
  if (problems_.size() > 1)
    text += "\n(" + std::to_string(problems_.size() - 1) + (problems_.size() == 2 ? " more problem" : " more problems") +
            " in the log)";
  return text;
}

void ContentProblems::ThrowIfAny() const {
  if (!problems_.empty()) throw DataError(Summary());
}

}  // namespace mamori
