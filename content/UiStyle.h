#pragma once
// The look shared by the game's screens: colours, the art of panels and
// buttons, and small helpers the scene builders use.
#include "platform/render/Color.h"

namespace mamori {

class Button;
class Engine;

namespace style {

inline constexpr Color kInk = Color::Hex(0x3A3A52);
inline constexpr Color kBrown = Color::Hex(0x7A4A1A);
inline constexpr Color kOrange = Color::Hex(0xE8742A);
inline constexpr Color kSky = Color::Hex(0xCFEFFF);

inline constexpr const char* kPanel = "art/ui/panel.svg";
inline constexpr const char* kButton = "art/ui/button.svg";
inline constexpr const char* kPause = "art/ui/pause.svg";
inline constexpr const char* kResume = "art/ui/resume.svg";
inline constexpr const char* kX2 = "art/ui/x2.svg";
inline constexpr const char* kX2Inactive = "art/ui/x2_inactive.svg";
inline constexpr const char* kHeart = "art/ui/heart.svg";
inline constexpr const char* kPeople = "art/ui/people.svg";
inline constexpr const char* kGear = "art/ui/gear.svg";
inline constexpr const char* kSliderTrack = "art/ui/slider_track.svg";
inline constexpr const char* kSliderFill = "art/ui/slider_fill.svg";
inline constexpr const char* kSliderHandle = "art/ui/slider_handle.svg";
inline constexpr const char* kCheckBox = "art/ui/check_box.svg";
inline constexpr const char* kCheckMark = "art/ui/check_mark.svg";
inline constexpr const char* kSpeechBubble = "art/ui/speech_bubble.svg";
inline constexpr const char* kBean = "art/effects/bean.svg";

// The orange rounded button with its label in ink.
void Dress(Button& button);
// Reloads the active scene through the scene mover of "InGameManager".
void ReloadActiveScene(Engine& engine);

}  // namespace style
}  // namespace mamori
