#pragma once
// Reads a story sheet and checks it against what the game has: every error
// is a DataError naming the file and the field ("FILE: field
// m_sections[2].m_showChara[0].m_spineSkin: ..."). The story scene builder
// calls it each time the scene is built.
//
// {
//   "m_nextScene": "Stage_01",                     // a scene of the game
//   "m_sections": [                                // at least one
//     {"m_talkChara": "ナレーション",              // a TalkChara name (or its number)
//      "m_message": "...",
//      "m_BG": "Story/BG/TownDay",                  // a background template; default none
//      "m_sound": {"m_bgm": "sounds/bgm_story.ogg", "m_bgmVolume": 0.5,   // clips inside the
//                  "m_se": "sounds/se_ufo.ogg", "m_seVolume": 1},          // content folder; default none
//      "m_showChara": [                             // default none
//        {"m_chara": "Story/Chara/Friend001",       // a character template
//         "m_pos": "Left",                          // a CharaPos name (or 0 to 4); default Center
//         "m_isFlip": false, "m_isAnim": false,
//         "m_spineAnim": "talk", "m_spineSkin": "happy"}]}   // known to its skeleton; default ""
//   ]
// }
//
// A field not listed here is refused, so that a misspelt one is caught.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/ContentPath.h"
#include "platform/core/DataReader.h"
#include "story/TwoDdemoSheet.h"

namespace mamori {

struct SkeletonData;

inline constexpr size_t kMaxStorySections = 1000;
inline constexpr size_t kMaxCharasOnStage = 16;
inline constexpr size_t kMaxStoryMessageBytes = 4096;

// What a sheet may name. An empty function is not checked.
struct StoryCatalog {
  std::function<bool(const std::string& scene)> hasScene;
  std::function<bool(const std::string& path)> hasBackground;
  // A character template: false with `problem` set when it cannot be shown;
  // `skeleton` stays null for a character without one.
  std::function<bool(const std::string& path, std::shared_ptr<const SkeletonData>& skeleton,
                     std::string& problem)>
      character;
};

TwoDdemoSheet LoadTwoDdemoSheet(const std::filesystem::path& file, const ContentFolder& content,
                                const StoryCatalog& catalog);
// The same from a document already parsed; `r` names the file in errors.
TwoDdemoSheet ReadTwoDdemoSheet(const DataReader& r, const ContentFolder& content, const StoryCatalog& catalog);

}  // namespace mamori
