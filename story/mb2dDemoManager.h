#pragma once
// Plays one story sheet page by page: speaker, revealed message, background,
// characters, music and sounds; a tap turns the page, and after the last one
// the scene shows its ending canvas or fades to black and loads the sheet's
// next scene. A component on the story scene's manager object, beside an
// mbSceneMover and the audio source of the page-turn sound.
#include <array>

#include "game/eTouchStatus.h"
#include "game/mbCustomMB.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"
#include "story/TwoDdemoSheet.h"

namespace mamori {

class AudioSource;
class Button;
class Image;
class Text;

class mb2dDemoManager : public mbCustomMB {
 public:
  enum class eUI_State : int32_t {
    All_UI = 0,      // message window and skip button shown
    HideWindow = 1,  // both hidden
  };

  TwoDdemoSheet m_sheet;
  Ref<Text> m_talkChara;
  Ref<Text> m_message;  // its object carries the TextReveal
  Ref<Image> m_FadeInOutImage;
  std::array<Ref<GameObject>, kCharaPosCount> m_charaRoots;
  Ref<GameObject> m_bgRoot;
  Ref<GameObject> m_messageRoot;
  int m_nowSection = 0;
  static constexpr float FADE_IN_TIME = 1.0f;
  eTouchStatus m_touchState = eTouchStatus::Free;
  Ref<AudioSource> m_pageSE;  // empty: the source on this object
  Ref<Button> m_msgHideBtn;
  Ref<Button> m_skipBtn;
  Ref<Image> m_nextTapUI;
  Ref<GameObject> m_canvasEnding;  // empty: the story is left after the last page
  eUI_State m_UI_state = eUI_State::All_UI;

  // A tap on the page: turns it, brings the hidden window back, or leaves.
  void IncrementSheet();
  // The hide-window button.
  void HideMsgWindow();
  // The same button pressed while the window is hidden: it comes back.
  void ShowMsgWindow();
  // The skip button: leaves at once. Ignored once the story is being left.
  void Skip();

  // The story is being left: the fade to black has begun.
  bool isLeaving() const { return leaving_; }

  void Awake() override;

 private:
  void UpdateSheet();
  void Chara2DGene(const Section& section);
  void DestroyAll2DChara();
  void SetParent(GameObject& chara, const ShowChara& show);
  void SetCharaPos(GameObject& chara, const ShowChara& show);
  void Animate(GameObject& chara, const ShowChara& show);
  void BG2DGene(const Section& section);
  void PlayBGM(const Section& section);
  void PlaySE(const Section& section);
  void PlayTextAnim();
  void ShowNextTapUI();
  void PlayPageSE();
  void ShowAllUI();
  void PlayEnding();
  void GoNextScene();
  Routine MoveScene();
  void FadeOut();
  void FadeIn();
  void SetValue(float alpha);

  bool leaving_ = false;
  TweenHandle fade_;
};

}  // namespace mamori
