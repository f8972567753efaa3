#pragma once
// Limits how many friends of one kind may be placed in a battle and shows the
// counts, red once a kind is at the limit. One per battle screen; reaching the
// limit is what makes a kind's special skill available.
#include <array>

#include "friends/cFriendCountUI.h"
#include "friends/eFriendID.h"
#include "game/mbCustomMB.h"

namespace mamori {

class mbFriendSpecialSkill;

class mbFriendCounter : public mbCustomMB {
 public:
  std::array<int, kFriendKindCount> CharaCounts{};
  int MaxCharaNum = 5;                                     // authored limit, the same for every kind
  std::array<cFriendCountUI, kFriendKindCount> m_friendCountUI;  // authored: one row per kind
  Ref<mbFriendSpecialSkill> m_friendSpecialSkill;          // authored; not used by the counter itself

  void Start() override { InitCharaCounts(); }

  // True while the kind's count is below the limit.
  bool CanGeneChara(eFriendID id) const { return GetCharaCount(id) < MaxCharaNum; }
  // No upper test: callers ask CanGeneChara first.
  void IncrementCharaCount(eFriendID id) { ++CharaCounts[Index(id)]; }
  // A placed friend sold: its place in the limit is free again.
  void DecrementCharaCount(eFriendID id) {
    if (CharaCounts[Index(id)] > 0) --CharaCounts[Index(id)];
  }
  int GetCharaCount(eFriendID id) const { return CharaCounts[Index(id)]; }
  // Rewrites every row's count and limit and recolours them.
  void ShowUI_CharaCount();

 private:
  void InitCharaCounts() { CharaCounts.fill(0); }
  void ChangeTextColor();
  static size_t Index(eFriendID id) { return static_cast<size_t>(id); }
};

}  // namespace mamori
