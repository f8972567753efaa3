/*
 * Fills in one stage-select button from the save data. Start takes the object's name as the save
 * key first, because the steps after it look the stage's flags up by that name; each step then
 * decides on its own what to show. A first-scenario button keeps its real title and gets no rank,
 * new mark or hint. The clear and new marks exclude each other, since one needs the clear flag set
 * and the other needs it unset.
 */
#include "progress/mbCheckStageClear.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/save.h"

namespace mamori {
namespace {

void ShowObject(Component* part, bool show) {
  if (part) part->gameObject().SetActive(show);
}

void Place(GameObject& go, glm::vec3 position, glm::vec2 size) {
  go.transform().SetLocalScale({1, 1, 1});
  go.transform().SetLocalPosition(position);
  if (auto* rect = dynamic_cast<RectTransform*>(&go.transform())) rect->SetSizeDelta(size);
}

}  // namespace

void mbCheckStageClear::Start() {
  m_sceneName = gameObject().name();
  SetTitleAndStageIDText();
  HideLockUI();
  ShowClearRank();
  ShowNewUI();
  ShowHint();
}

void mbCheckStageClear::SetTitleAndStageIDText() {
  Text* title = m_titleText.Get();
  if (!title) return;
  // The || binds tighter than the ?:, so either condition alone gives the real title.
  title->text = save::Load_UnLockFlag(m_sceneName) || m_isFirstScenario ? m_titleString : kLockedTitle;
}

void mbCheckStageClear::HideLockUI() {
  Image* lock = m_lockImg.Get();
  Image* rankBK = m_rankBK.Get();
  // Both images are needed: without either one the step ends here, and the button's enabled state
  // and the stage number stay as they were.
  if (!lock || !rankBK) return;
  if (m_isFirstScenario) {
    StageNumSetAndShow(false);
    return;
  }
  const bool unlocked = save::Load_UnLockFlag(m_sceneName);
  ShowObject(lock, !unlocked);
  ShowObject(rankBK, unlocked);
  if (Button* button = GetComponent<Button>()) button->SetEnabled(unlocked);
  StageNumSetAndShow(unlocked);
}

void mbCheckStageClear::ShowClearRank() {
  if (m_isFirstScenario || !save::Load_ClearFlag(m_sceneName)) return;
  // Load_ClearRank turns a stored value that is no rank into D, so a stored 9, say, does not index
  // past the five sprites.
  const auto r = static_cast<size_t>(save::Load_ClearRank(m_sceneName));
  GameObject* rank = world().Create<RectTransform>(kClearRankName, &transform());
  Image* image = rank->AddComponent<Image>();
  image->sprite = m_rankSprite[r];
  image->raycastTarget = false;
  Place(*rank, {195, 9, 0}, {80, 80});
  PlaceMark(m_clearTextUI, {200, -35, 0}, {90, 35});
}

void mbCheckStageClear::ShowNewUI() {
  if (m_isFirstScenario || m_newTextUI.empty()) return;
  if (!save::Load_UnLockFlag(m_sceneName) || save::Load_ClearFlag(m_sceneName)) return;
  PlaceMark(m_newTextUI, {55, 1.5f, 0}, {90, 35});
}

void mbCheckStageClear::ShowHint() {
  Text* hint = m_hintText.Get();
  if (!hint) return;
  // The empty checks come before the save reads: an empty parent name would otherwise read the key
  // "_clear" and store a default under it.
  const bool shown = !m_isFirstScenario && !m_hintParentStage.empty() && !m_hintString.empty() &&
                     !save::Load_UnLockFlag(m_sceneName) && save::Load_ClearFlag(m_hintParentStage);
  hint->text = shown ? m_hintString : "";
  hint->gameObject().SetActive(shown);
}

void mbCheckStageClear::StageNumSetAndShow(bool _isShow) {
  Text* number = m_stageNumText.Get();
  if (!number) return;
  number->text = m_stageNumStr;
  number->gameObject().SetActive(_isShow);
}

GameObject* mbCheckStageClear::PlaceMark(const std::string& path, glm::vec3 position, glm::vec2 size) {
  GameObject* mark = engine().Instantiate(path, &transform());
  if (mark) Place(*mark, position, size);
  return mark;
}

}  // namespace mamori
