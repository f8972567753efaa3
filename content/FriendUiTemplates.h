#pragma once
// Small templates of the friend UI: the no-placement marker shown where a
// friend may not stand, the star label hung over an enhanced friend and the
// enhancement's sound. Registered with the battle screen.
namespace mamori {

class Engine;

inline constexpr const char* kDoNotFriendGeneTemplate = "UI/DoNotFriendGene";
inline constexpr const char* kEnhanceStarTemplate = "Friend/EnhanceStar";
inline constexpr const char* kEnhanceSoundTemplate = "Sounds/SE_Enhance";
inline constexpr const char* kEnhanceSoundClip = "sounds/se_enhance.ogg";

void RegisterFriendUiTemplates(Engine& engine);

}  // namespace mamori
