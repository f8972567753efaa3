/*
 * Turns a speaker into the text of the label and back through one table. The enumerator's number
 * is the index, so the names must stay in the enumeration's order.
 */
#include "story/TalkChara.h"

#include <array>

namespace mamori {
namespace {

constexpr std::array<std::string_view, kTalkCharaCount> kNames = {
    "ナレーション", "ぽぷりん", "ぴこりん", "ダイスケ", "ヨシエ",       "ホシカゲ", "イワオ",
    "メロンパン",   "ベネディクト", "XXXX",    "一行",     "異星人ミナミ", "ハカセ"};

}  // namespace

std::string_view TalkCharaName(TalkChara chara) {
  const auto i = static_cast<int32_t>(chara);
  return i >= 0 && i < kTalkCharaCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<TalkChara> TalkCharaFromName(std::string_view name) {
  // The match is exact; an empty name finds nobody.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<TalkChara>(i);
  return std::nullopt;
}

}  // namespace mamori
