#pragma once
// The level-up room: creates the level-up pop-up from its template and shows
// a kind in it; reuses the pop-up while it exists. One in the room's scene.
#include <memory>
#include <string>

#include "friends/ParamFriend.h"
#include "game/mbCustomMB.h"
#include "platform/core/Ref.h"

namespace mamori {

class mbLevelUpPopUp;

class mbLevelUpRoom : public mbCustomMB {
 public:
  std::string m_levelUpPopUp;  // authored: the pop-up's template path
  Ref<GameObject> popUpGO;
  std::shared_ptr<const ParamFriend> m_pm;  // authored: the kind shown when the room opens
  Transform* m_popUpParent = nullptr;       // authored: where the pop-up goes (the room's canvas)

  void Start() override;

  void ShowPopUp(std::shared_ptr<const ParamFriend> _friendParam);
  void HidePopUp(bool _isHide);

  // Null until the first ShowPopUp, and after the pop-up closed.
  mbLevelUpPopUp* PopUp() const;
};

}  // namespace mamori
