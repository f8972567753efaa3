#pragma once
// Turns taps on the battle field into placed friends: a field tap opens the
// friend select UI there (or the enhancement panel on a placed friend, or the
// no-placement marker on forbidden ground), an affordable friend button opens
// the OK UI with the radius circle and the place-position marker, and OK pays
// and places. One per battle screen, on the object holding the friend buttons.
#include <string>

#include <glm/vec3.hpp>

#include "battle/BattleSeams.h"
#include "game/eTouchStatus.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mamori {

class mbFriendCounter;
class mbFriendInfo;
class mbFriendSpecialSkill;
class mbInGameManager;
struct RaycastHit;

class mbFriendSelector : public FriendButtonColorer {
 public:
  Ref<GameObject> m_selectFriend;  // the friend select UI
  Ref<RectTransform> m_selectFriendRectT;
  glm::vec3 m_selectFriendGenePoint{0.0f};  // screen point of the tap; the friend goes under it
  Ref<GameObject> m_nowActiveFriendUI;      // the friend button clicked last
  Ref<GameObject> m_okUI;
  Ref<RectTransform> m_okRect;
  Ref<GameObject> m_friendRad;  // the radius circle: at scale 1 it stands for a radius of 1
  Ref<RectTransform> m_friendRadRect;
  eTouchStatus m_friendUiStatus = eTouchStatus::FriendUI_Avaiable;
  Ref<mbFriendInfo> m_friendInfo;
  Ref<mbInGameManager> m_inGameManager;
  Ref<GameObject> m_friendPlacePosGO;
  Ref<RectTransform> m_friendPlacePosRect;
  Ref<Text> m_friendAtkVal;
  Ref<Text> m_friendRateVal;
  Ref<GameObject> m_frinedEnhanceUI;  // carries mbFriendEnhance
  std::string m_doNotFriendGene_UI;   // template path of the no-placement marker
  Ref<mbFriendCounter> m_friendCounter;
  Ref<mbFriendSpecialSkill> m_friendSpecialSkill;
  // Highest count at which a placed friend can still be enhanced.
  static constexpr int MAX_ENHANCE_COUNT = 5;
  // Authored: the body of the smallest friend. A tap where even it would
  // overlap a placed friend's body is refused, as forbidden ground is.
  float m_friendBodyRadius = 0.45f;

  static constexpr const char* kLogCannotPlace = "フレンド生成不可";
  static constexpr const char* kLogCanPlace = "フレンド生成可能箇所です";
  static constexpr const char* kLogNotEnough = "人脈が足りません..";

  void Start() override;
  // The radius circle and the place marker lie in a layer of their own: they go with the friend UI.
  void OnDisable() override;

  // A tap on "SelectFriend_Collision", at the pointer's position.
  void ShowOrHideSelectFriendUI();
  // A friend button, handing over its own object.
  void FriendClick(GameObject* button);
  void PushOKUI();
  void OkCancel();
  // Grey for the buttons the cost or the limit refuses, white for the rest.
  void Update_FriendUiColor() override;
  // Dismisses a placed friend for half of what it cost: its spot and its
  // place in the limit are free again. A skill button already shown stays.
  // Returns the refund.
  int SellFriend(mbFriendInfo& placed);

 private:
  void HideSelectFriendUI();
  bool Hide_FriendEnhanceUI();
  bool IsFriendColider();
  bool IsGeneFriend();
  bool OverlapsPlacedFriend();
  bool CastPlacementRay(RaycastHit& hit);
  void Show_DoNotFriendGeneUI();
  void Show_FriendEnhanceUI();
  void GetAndSet_FriendInfo(mbFriendInfo& info);
  void ShowOKUI();
  void HideOKUI();
  void ShowFriendRadUI();
  void HideFriendRadUI();
  void ShowFriendPlacePos();
  void HideFriendPlacePos();
  void GenerateFriend();
  void Update_ShowSpecialSkill();
  bool Refused(const mbFriendInfo& info);
  int Cost();
  mbInGameManager* Manager();
  glm::vec3 TapPoint();
};

}  // namespace mamori
