/*
 * Keeps the pop-up behind popUpGO: showing a kind reuses the live object or instantiates the
 * template under the parent, then hands it the kind before refreshing the picture, the information
 * and the button.
 */
#include "economy/mbLevelUpRoom.h"

#include "economy/mbLevelUpPopUp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace mamori {

void mbLevelUpRoom::Start() { ShowPopUp(m_pm); }

mbLevelUpPopUp* mbLevelUpRoom::PopUp() const {
  GameObject* go = popUpGO.Get();
  // An object already marked for destruction counts as closed, so ShowPopUp drops it and builds a
  // new one.
  return go && !go->destroyPending() ? go->GetComponent<mbLevelUpPopUp>() : nullptr;
}

void mbLevelUpRoom::ShowPopUp(std::shared_ptr<const ParamFriend> _friendParam) {
  if (!PopUp()) {
    popUpGO.Reset();
    if (GameObject* go = engine().Instantiate(m_levelUpPopUp, m_popUpParent)) popUpGO = go;
  }
  mbLevelUpPopUp* popUp = PopUp();
  if (!popUp) return;
  popUp->FriendParam(std::move(_friendParam));
  popUp->ShowCharaImage();
  popUp->ShowRefreshCharaInfo();
  popUp->CheckEnhanceButton();
}

void mbLevelUpRoom::HidePopUp(bool _isHide) {
  if (GameObject* go = popUpGO.Get()) go->SetActive(!_isHide);
}

}  // namespace mamori
