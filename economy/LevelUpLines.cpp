/*
 * Reads one kind's lines from JSON through DataReader and checks them on the way. The list is
 * returned only after every entry has passed, so a caller gets a complete list or an error, not a
 * partial one.
 */
#include "economy/LevelUpLines.h"

#include "platform/core/ContentPath.h"
#include "platform/core/DataReader.h"

namespace mamori {

LevelUpLines LoadLevelUpLines(const std::filesystem::path& file, const ContentFolder& folder) {
  const nlohmann::json doc = DataReader::ParseFile(file);
  const DataReader root(file.string(), doc);
  const DataReader texts = root.Child("m_texts");
  const size_t count = texts.ArraySize(kMaxLevelUpLines, "lines");
  // The room draws one line from the list each time: it must have one.
  if (count == 0) root.Fail("has no line", "m_texts");
  LevelUpLines lines;
  lines.m_texts.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const DataReader entry = texts.Element(i);
    LevelUpLine line;
    line.m_charaImg = entry.ContentPath("m_charaImg", folder, "");
    line.m_message = entry.String("m_message");
    // One empty message fails the whole file rather than being skipped.
    if (line.m_message.empty()) entry.Fail("is empty", "m_message");
    lines.m_texts.push_back(std::move(line));
  }
  return lines;
}

}  // namespace mamori
