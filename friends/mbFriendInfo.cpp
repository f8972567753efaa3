#include "friends/mbFriendInfo.h"

#include "friends/FriendLevel.h"
#include "platform/ui/Canvas.h"
#include "progress/save.h"

namespace mamori {

void mbFriendInfo::Start() {
  const ParamFriend* param = m_paramFriend.get();
  if (!param) return;  // an authoring error: a friend object without its kind's asset
  m_id = param->m_id;
  m_lv = save::Load_FriendLv(FriendIDName(m_id));
  m_name = param->m_name;
  m_cost = param->m_cost;
  m_atkRadius = param->m_atkRadius;
  m_atkRate = param->m_atkRate;
  m_friendPrefab = param->m_friendPrefab;
  m_effects = std::shared_ptr<const std::vector<std::string>>(m_paramFriend, &param->m_effects);
  m_trajectory = param->m_trajectory;
  m_trajectoryRazer = param->m_trajectoryRazer;
  m_trajectoryRazerDestroyTime = param->m_trajectoryRazerDestroyTime;
  m_atkPower = LevelAtkPower(param->m_atkPower, m_lv);
  // Only a friend button, which lives in a canvas, shows its price.
  if (gameObject().GetComponentInParent<Canvas>())
    if (Text* label = m_viewCostText.Get()) label->text = std::to_string(m_cost);
  m_enhanceCount = 1;
}

const std::vector<std::string>& mbFriendInfo::Effects() const {
  static const std::vector<std::string> kNone;
  return m_effects ? *m_effects : kNone;
}

}  // namespace mamori
