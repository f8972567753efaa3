#pragma once
// A friend kind's parameters as one object uses them in a battle: copied from
// the kind's asset on the first frame, with the stored level applied to the
// attack power. On friend buttons, placed friends and skill buttons; each has its own copy.
#include <memory>
#include <string>
#include <vector>

#include "friends/ParamFriend.h"
#include "friends/eFriendID.h"
#include "game/mbCustomMB.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace mamori {

class mbFriendInfo : public mbCustomMB {
 public:
  std::shared_ptr<const ParamFriend> m_paramFriend;  // authored: the kind's asset
  eFriendID m_id = eFriendID::Friend001;
  std::string m_name;
  int m_cost = 0;
  float m_atkRadius = 0;
  float m_atkRate = 0;
  float m_atkPower = 0;
  std::string m_friendPrefab;
  std::shared_ptr<const std::vector<std::string>> m_effects;  // the asset's own array
  std::string m_trajectory;
  std::string m_trajectoryRazer;
  float m_trajectoryRazerDestroyTime = 0;
  Ref<Text> m_viewCostText;  // authored on friend buttons: shows the price
  int m_lv = 1;

  void Start() override;

  eFriendID ID() const { return m_id; }
  void ID(eFriendID value) { m_id = value; }
  const std::string& Name() const { return m_name; }
  void Name(std::string value) { m_name = std::move(value); }
  int Cost() const { return m_cost; }
  void Cost(int value) { m_cost = value; }
  float AtkRadius() const { return m_atkRadius; }
  void AtkRadius(float value) { m_atkRadius = value; }
  float AtkRate() const { return m_atkRate; }
  void AtkRate(float value) { m_atkRate = value; }
  float AtkPower() const { return m_atkPower; }
  void AtkPower(float value) { m_atkPower = value; }
  // The attack-doubling skill multiplies the power for a while. Enhancement
  // prices and raises the power without it, so that a paid enhancement
  // survives the skill's end: the skill sets the boost, the restore clears it.
  float AtkBoost() const { return m_atkBoost; }
  void AtkBoost(float boost) {
    const float unboosted = UnboostedAtkPower();
    m_atkBoost = boost;
    m_atkPower = unboosted * boost;
  }
  float UnboostedAtkPower() const { return m_atkPower / m_atkBoost; }
  void UnboostedAtkPower(float value) { m_atkPower = value * m_atkBoost; }
  const std::string& FriendPrefab() const { return m_friendPrefab; }
  // Empty before the first frame and for a kind without hit effects.
  const std::vector<std::string>& Effects() const;
  const std::string& Trajectory() const { return m_trajectory; }
  const std::string& TrajectoryRazer() const { return m_trajectoryRazer; }
  float TrajectoryRazerDestroyTime() const { return m_trajectoryRazerDestroyTime; }
  // 1 after the first frame, one more per enhancement; 6 is fully enhanced.
  int EnhanceCount() const { return m_enhanceCount; }
  void EnhanceCount(int value) { m_enhanceCount = value; }
  // A placed friend's cost paid so far: its placement and its enhancements.
  // Selling it gives back half of it.
  int PaidCost() const { return m_paidCost; }
  void AddPaidCost(int cost) { m_paidCost += cost; }

 private:
  int m_enhanceCount = 0;
  int m_paidCost = 0;
  float m_atkBoost = 1;  // 2 while the doubling skill runs on this friend
};

}  // namespace mamori
