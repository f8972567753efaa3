#include "battle/mbBattleMainCanvasRoot.h"

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

namespace mamori {

void mbBattleMainCanvasRoot::Start() {
  tempGetMameNum = 0;
  if (Image* red = m_damageRedScreen.Get()) red->SetEnabled(false);
  ShowClearSceneName();
}

void mbBattleMainCanvasRoot::DamageRedScreen() {
  Image* red = m_damageRedScreen.Get();
  if (!red) return;
  m_redFlash.Kill();
  red->SetEnabled(true);
  // Tweens take their first step a frame later: the flash is seen at 0.5 in the frame of the hit.
  SetValue(0.5f);
  m_redFlash = tween::Value(*this, 0.5f, 0.0f, 1.0f, [this](float alpha) { SetValue(alpha); })
                   .Ease(tween::EaseType::OutExpo);
}

void mbBattleMainCanvasRoot::SetValue(float alpha) {
  Image* red = m_damageRedScreen.Get();
  if (!red) return;
  if (alpha <= 0.01f) red->SetEnabled(false);
  red->color = Color{1, 0, 0, alpha};
}

void mbBattleMainCanvasRoot::ShowClearSceneName() {
  if (Text* label = m_clearSceneText.Get()) label->text = engine().scenes().ActiveSceneName();
}

}  // namespace mamori
