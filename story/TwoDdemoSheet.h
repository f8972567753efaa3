#pragma once
// A story sheet as authored: the pages of one story scene in play order and
// the scene that follows it. Read from content/data/story/<scene>.json by
// LoadTwoDdemoSheet; the story player keeps its own copy.
#include <string>
#include <vector>

#include "story/CharaPos.h"
#include "story/TalkChara.h"

namespace mamori {

// Music and a sound of one page; an empty clip keeps the music that plays
// (or plays no sound). Clips are paths inside the content folder.
struct SoundTwoDdemoSheet {
  std::string m_se;
  float m_seVolume = 1;
  std::string m_bgm;
  float m_bgmVolume = 0.5f;
};

// One character on stage. `m_chara` is a template path; the two names are
// the skeleton's skin and animation, "" keeping the template's own.
struct ShowChara {
  std::string m_chara;
  CharaPos m_pos = CharaPos::Center;
  bool m_isFlip = false;
  bool m_isAnim = false;
  std::string m_spineAnim;
  std::string m_spineSkin;
};

// One page. An empty `m_BG` (a template path) keeps the background shown.
struct Section {
  TalkChara m_talkChara = TalkChara::ナレーション;
  std::string m_message;
  std::string m_BG;
  SoundTwoDdemoSheet m_sound;
  std::vector<ShowChara> m_showChara;
};

struct TwoDdemoSheet {
  std::string m_nextScene;
  std::vector<Section> m_sections;  // at least one in every sheet the loader gives
};

}  // namespace mamori
