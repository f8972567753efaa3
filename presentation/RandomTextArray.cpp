/*
 * Turns a JSON file into a list of icon and line pairs, checking each entry as it is read, so a
 * caller gets a complete list or an error.
 */
#include "presentation/RandomTextArray.h"

#include "platform/core/ContentPath.h"
#include "platform/core/DataReader.h"

namespace mamori {

RandomTextArray LoadRandomTextArray(const std::filesystem::path& file, const std::filesystem::path& contentDir) {
  const nlohmann::json json = DataReader::ParseFile(file);
  const DataReader r(file.string(), json);
  const ContentFolder content(contentDir);
  r.OnlyFields({"m_texts"});
  const DataReader texts = r.Child("m_texts");
  RandomTextArray list;
  const size_t n = texts.ArraySize(kMaxRandomTexts, "lines");
  for (size_t i = 0; i < n; ++i) {
    const DataReader entry = texts.Element(i);
    entry.OnlyFields({"m_charaImg", "m_message"});
    // The reference stays valid for this pass, since the list grows again only in the next one.
    RandomText& text = list.m_texts.emplace_back();
    text.m_charaImg.image = entry.ContentFile("m_charaImg", content, "picture");
    // An empty path means an absent field or an empty one; Has picks the message.
    if (text.m_charaImg.empty()) entry.Fail(entry.Has("m_charaImg") ? "expected a sprite path" : "missing", "m_charaImg");
    text.m_message = entry.String("m_message");
    if (text.m_message.empty()) entry.Fail("must not be empty", "m_message");
  }
  return list;
}

}  // namespace mamori
