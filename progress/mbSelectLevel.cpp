/*
 * Prepares the stage list in two phases. Awake makes sure a fresh save has a playable first stage,
 * and Start then looks for the first unlocked, uncleared stage and scrolls to it, so the unlock
 * must come first. The tween feeds its values back through UpdateSliderPos.
 */
#include "progress/mbSelectLevel.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "progress/mbCheckStageClear.h"
#include "progress/save.h"

namespace mamori {

float NewStageScrollTarget(int a, int n) {
  const float fa = static_cast<float>(a);
  const float fn = static_cast<float>(n);
  // For a = 5 and n = 10 the inner bracket is 1 - 1 = 0, giving 1 - 5/10 = 0.5; for a = 8 it is
  // -0.6, giving 1 - 8.6/10 = 0.14. n must not be 0, as both divisions use it.
  return 1.0f - (fa - (1.0f - 2.0f * fa / fn)) / fn;
}

void mbSelectLevel::Awake() { UnlockFirstStage(); }

void mbSelectLevel::Start() {
  MoveNewStage();
  if (Text* label = m_text_nowMame.Get()) label->text = std::to_string(save::Load_MameNum());
}

void mbSelectLevel::UnlockFirstStage() {
  RectTransform* contents = m_contents.Get();
  if (m_firstStageScene.empty() || !contents || save::Load_UnLockFlag(m_firstStageScene)) return;
  for (Transform* child : contents->children()) {
    const auto* button = child->gameObject().GetComponent<mbCheckStageClear>();
    // One cleared stage proves the save is not fresh, so the first stage is then left locked.
    if (button && !button->m_isFirstScenario && save::Load_ClearFlag(child->gameObject().name())) return;
  }
  save::Save_UnLockFlag(m_firstStageScene, true);
}

void mbSelectLevel::MoveNewStage() {
  RectTransform* contents = m_contents.Get();
  if (!contents) return;
  std::vector<mbCheckStageClear*> buttons;
  contents->gameObject().GetComponentsInChildren(buttons);
  mbCheckStageClear* found = nullptr;
  for (mbCheckStageClear* button : buttons) {
    const std::string& name = button->gameObject().name();
    if (save::Load_UnLockFlag(name) && !save::Load_ClearFlag(name)) {
      found = button;
      break;
    }
  }
  if (!found) return;
  // The sibling index counts from 0 and the formula from 1. Positions 1 to 4 return below without
  // a tween.
  const int a = static_cast<int>(found->transform().GetSiblingIndex()) + 1;
  if (a < kFirstScrolledPosition) return;
  const int n = static_cast<int>(contents->childCount());
  const float target = NewStageScrollTarget(a, n);
  // The tween's callback holds a Ref instead of a raw this, so a step that runs after the scene is
  // gone finds it empty and does nothing.
  Ref<mbSelectLevel> self = this;
  tween::Value(*this, 1.0f, target, kScrollSeconds, [self](float v) {
    if (mbSelectLevel* me = self.Get()) me->UpdateSliderPos(v);
  }).Ease(tween::EaseType::OutBounce);
}

void mbSelectLevel::UpdateSliderPos(float _val) {
  if (ScrollRect* scroll = m_stageSelectsScrollRect.Get()) scroll->SetVerticalNormalizedPosition(_val);
}

}  // namespace mamori
