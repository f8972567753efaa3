#include "presentation/mbTutorial.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CutoutRaycastFilter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mamori {

void mbTutorial::Start() {
  // A step shown before this first frame stays up.
  if (m_isShown) return;
  if (GameObject* root = m_tutorialRoot.Get()) root->SetActive(false);
}

void mbTutorial::ShowTutorial(int _tutorialIdx) {
  if (_tutorialIdx < 0 || static_cast<size_t>(_tutorialIdx) >= m_tutorials.size()) {
    engine().log().Error("tutorial step " + std::to_string(_tutorialIdx) + " does not exist (" +
                         std::to_string(m_tutorials.size()) + " steps)");
    return;
  }
  Time& time = engine().time();
  // One hold for the whole run of steps; a speed the player picks meanwhile
  // (a button in the hole, the back key) is what runs once it is hidden.
  if (!m_isShown) {
    m_beforeTimeScale = time.timeScale();
    time.Hold();
  }
  m_isShown = true;
  m_shownIndex = _tutorialIdx;
  GameObject* root = m_tutorialRoot.Get();
  if (root) root->SetActive(true);
  const Tutorial& t = m_tutorials[static_cast<size_t>(_tutorialIdx)];
  if (Text* msg = m_text_msg.Get()) msg->text = t.m_msg;
  if (Button* window = m_btn_msgBG.Get()) window->transform().SetLocalPosition({t.m_msgWindowPos, 0});
  if (RectTransform* hole = m_unmask.Get()) {
    hole->SetLocalScale(t.m_unmaskScale);
    hole->SetLocalPosition({t.m_unmaskPos, 0});
  }
  if (CutoutRaycastFilter* filter = m_unmaskRaycastFilter.Get()) filter->SetEnabled(t.m_isRaycast);
  // The picture of a step shown before goes with that step.
  if (GameObject* old = m_temp_geneImg.Get()) engine().Destroy(old);
  m_temp_geneImg.Reset();
  if (t.m_showImage.empty()) return;
  GameObject* picture = engine().Instantiate(t.m_showImage);
  if (!picture) return;
  m_temp_geneImg = picture;
  if (root) picture->transform().SetParent(&root->transform(), true);
  picture->transform().SetLocalPosition({t.m_imagePos, 0});
  picture->transform().SetLocalScale(glm::vec3(1));
}

void mbTutorial::OnDestroy() {
  // Gone with its scene while shown: the hold must not outlive it.
  if (m_isShown) engine().time().Release();
  m_isShown = false;
}

void mbTutorial::HideTutorial() {
  if (!m_isShown) return;
  m_isShown = false;
  engine().time().Release();
  if (GameObject* root = m_tutorialRoot.Get()) root->SetActive(false);
  if (GameObject* picture = m_temp_geneImg.Get()) engine().Destroy(picture);
  m_temp_geneImg.Reset();
}

}  // namespace mamori
