#pragma once
// Who speaks on a story page. The speaker label shows the enumerator's own
// name, so the names are the texts players read. A plain value type.
#include <cstdint>
#include <optional>
#include <string_view>

namespace mamori {

enum class TalkChara : int32_t {
  ナレーション = 0,
  ぽぷりん = 1,
  ぴこりん = 2,
  ダイスケ = 3,
  ヨシエ = 4,
  ホシカゲ = 5,
  イワオ = 6,
  メロンパン = 7,
  ベネディクト = 8,
  XXXX = 9,
  一行 = 10,
  異星人ミナミ = 11,
  ハカセ = 12,
};

inline constexpr int kTalkCharaCount = 13;

// The enumerator's name; "" for a value outside the enumeration.
std::string_view TalkCharaName(TalkChara chara);
// The value of that name, if it is one.
std::optional<TalkChara> TalkCharaFromName(std::string_view name);

}  // namespace mamori
