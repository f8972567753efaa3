#pragma once
// Easing curves: pure functions from progress t in [0,1] to eased progress,
// 0 at 0 and 1 at 1 (back and elastic overshoot in between). Owned by nobody.
#include <optional>
#include <string_view>

namespace mamori::tween {

enum class EaseType {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr EaseType kDefaultEase = EaseType::OutExpo;
inline constexpr int kEaseTypeCount = static_cast<int>(EaseType::InOutBounce) + 1;

// t outside [0,1] is clamped, so the ends are exact whatever the curve.
float Evaluate(EaseType type, float t);

// "outBack" and the like, for data files; ParseEase ignores case.
std::string_view EaseName(EaseType type);
std::optional<EaseType> ParseEase(std::string_view name);

}  // namespace mamori::tween
