#pragma once
// Every persistent fact of the game, as named operations over the preference
// store: stage flags and ranks, friend levels, beans, the farm, the all-clear mark.
#include <cstdint>
#include <string_view>

#include "platform/core/DateTime.h"
#include "game/ClearRank.h"

namespace mamori {

// Static only; it holds nothing itself. Operations never fail: damaged or
// missing data reads as the defaults and is reported in the store's log.
class save {
 public:
  save() = delete;

  // Key: the stage's scene name. true means unlocked.
  static void Save_UnLockFlag(std::string_view _stageSceneName, bool _isLock);
  // Key: scene name + "_clear".
  static void Save_ClearFlag(std::string_view _stageSceneName, bool _isClear);
  // Key: scene name + "_rank", the rank's integer value.
  static void Save_ClearRank(std::string_view _stageSceneName, ClearRank _rank);

  // Reads store their default (false, false, D) when the stage has no entry yet.
  static bool Load_UnLockFlag(std::string_view _stageSceneName);
  static bool Load_ClearFlag(std::string_view _stageSceneName);
  static ClearRank Load_ClearRank(std::string_view _stageSceneName);

  // Key: the friend kind's level key, "Friend001" to "Friend006". Default 1.
  static void Save_FriendLv(std::string_view _friendID, int _lv);
  static int Load_FriendLv(std::string_view _friendID);

  // Adds beans (negative to spend). A result below 0 or beyond the 32-bit
  // range is ignored, not clamped: spending more than one has does nothing.
  static void IncrementMame(int _num);
  static int Load_MameNum();

  // Stores now in the 64-bit form as decimal text, then flushes.
  static void Save_MameFarmStartTime();
  // The stored planting time; now when none is stored or it does not parse.
  static DateTime Get_MameFarmStartTime();

  // The farm is growing a crop. The getter stores nothing; the setter flushes.
  static bool MameFarmIsCultivation();
  static void MameFarmIsCultivation(bool value);

  // Sets the all-clear mark and flushes.
  static void Save_AllClear();
  static bool Load_AllClear();

  // Empties the table and marks the store changed: writes nothing by itself,
  // but the next flush writes the emptied table.
  static void DeleteAllSave();
  static void Flush();
};

}  // namespace mamori
