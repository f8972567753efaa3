#pragma once
// The level-up pop-up: one friend kind at a time (picture and shadow, texts,
// levels, powers, interval, price, beans owned, a line of the character),
// paging through the kinds and buying levels with beans. On the pop-up's
// root; the room creates it from its template.
#include <array>
#include <memory>
#include <string>

#include "economy/LevelUpRules.h"
#include "friends/ParamFriend.h"
#include "friends/eFriendID.h"
#include "game/mbCustomMB.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/RandomTextArray.h"

namespace mamori {

class mbLevelUpPopUp : public mbCustomMB {
 public:
  static constexpr int MAX_LV = kMaxFriendLv;
  // Where the picture and its shadow stand, and how large.
  static constexpr glm::vec2 kCharaPosition{300, 80};
  static constexpr float kCharaScale = 0.8f;
  // The shadow falls a little below and to the right of the picture, as a
  // drop shadow does; a copy pushed away from the pop-up's centre would sit
  // up and to the left and read as a second picture.
  static constexpr glm::vec2 kShadowDrop{8, -12};

  // The kind on show; set by the room before the pop-up's first frame.
  void FriendParam(std::shared_ptr<const ParamFriend> param) { m_friendParam = std::move(param); }
  const std::shared_ptr<const ParamFriend>& FriendParam() const { return m_friendParam; }

  // Authored: picture templates (resource paths) and line lists by kind.
  std::array<std::string, kFriendKindCount> m_charaImages;
  Ref<Text> m_charaNameText;
  Ref<Text> m_charaSpecialSkillName;
  Ref<Text> m_charaSpecialSkillDescription;
  Ref<Text> m_charaDescription;
  Ref<Text> m_nowLvText, m_nextLvText;
  Ref<Text> m_nowPowerText, m_nextPowerText;
  Ref<Text> m_nowAtkRateText;
  Ref<Text> m_needMametext;
  Ref<Text> m_haveMame;
  int m_needMameNum = 0;
  Ref<Text> m_textRandomSerif;
  std::array<std::shared_ptr<const RandomTextArray>, kFriendKindCount> m_randomTextArray;
  Ref<GameObject> m_lvUpButton;  // with a Button and an Image
  Ref<GameObject> m_shadowFriendGO, m_friendGO;
  std::array<std::shared_ptr<const ParamFriend>, kFriendKindCount> m_paramFriends;  // page order
  int m_nowParamFriendIdx = 0;

  void Start() override;

  // Buys one level when the beans cover the price and the level is below the maximum.
  void DoLvUp();
  // Non-zero: the previous kind; zero: the next; both wrap around.
  void ChangePage(int _rightLeft);
  void Close();
  void ShowCharaImage();
  void ShowRefreshCharaInfo();
  void CheckEnhanceButton();

  // The level key of the kind on show, "Friend001" ..
  std::string LevelKey() const;

 private:
  void ShowRefreshHaveMame();
  void ShowRandomSerif(int _charaIdx);
  int StoredLevel() const;
  int KindIndex() const;

  std::shared_ptr<const ParamFriend> m_friendParam;
};

}  // namespace mamori
