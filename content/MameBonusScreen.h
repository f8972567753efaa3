#pragma once
// The bean bonus screen ("UI/Canvas_MameBonus") with its offer, result and
// close button, and the GoogleAds object every battle scene carries (the
// first of the run stays; later copies go).
namespace mamori {

class Engine;
class World;

inline constexpr const char* kMameBonusTemplate = "UI/Canvas_MameBonus";
inline constexpr const char* kMameBonusWatchButton = "MameBonusWatch";
inline constexpr const char* kMameBonusCloseButton = "MameBonusClose";

void RegisterMameBonusScreen(Engine& engine);
// A scene object "GoogleAds" with its component.
void BuildGoogleAdsObject(World& world);

}  // namespace mamori
