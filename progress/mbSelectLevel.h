#pragma once
// The stage select scene's controller: on its first frame the list bounces
// down to the first stage that is unlocked and not yet cleared, and the bean
// label shows the bean count. One per stage select scene.
#include <string>

#include "game/mbCustomMB.h"
#include "platform/core/Ref.h"

namespace mamori {

class RectTransform;
class ScrollRect;
class Text;

// The scroll view's vertical position (1 the top, 0 the bottom) that brings
// the button at 1-based list position `a` of `n` into view.
float NewStageScrollTarget(int a, int n);

class mbSelectLevel : public mbCustomMB {
 public:
  static constexpr float kScrollSeconds = 1;
  // The first positions are in view without scrolling.
  static constexpr int kFirstScrolledPosition = 5;

  Ref<ScrollRect> m_stageSelectsScrollRect;
  Ref<RectTransform> m_contents;
  Ref<Text> m_text_nowMame;
  // The campaign's first stage. Nothing earlier in the game unlocks it, so a
  // save where it is locked and no stage of the list is cleared gets it
  // unlocked when the scene is made (a fresh save opens with it playable).
  std::string m_firstStageScene;

  void Awake() override;
  void Start() override;
  void UpdateSliderPos(float _val);

 private:
  void UnlockFirstStage();
  void MoveNewStage();
};

}  // namespace mamori
