/*
 * Maps each game fact to a key and a typed value in the process-wide preference store. A stage's
 * facts share its scene name: for "Stage1" the unlock flag is "Stage1", the clear flag
 * "Stage1_clear" and the rank "Stage1_rank". The stage, friend and bean setters change only the
 * table in memory and reach the file with the next flush, which writes the whole table; the farm
 * and all-clear setters flush at once.
 */
#include "progress/save.h"

#include <charconv>
#include <limits>
#include <string>

#include "progress/PreferenceStore.h"

namespace mamori {
namespace {

constexpr std::string_view kClearSuffix = "_clear";
constexpr std::string_view kRankSuffix = "_rank";
constexpr std::string_view kMameNum = "MameNum";
constexpr std::string_view kMameFarmStartTime = "MameFarmStartTime";
constexpr std::string_view kMameFarmIsCultivation = "MameFarmIsCultivation";
constexpr std::string_view kIsAllClear = "IsAllClear";

PreferenceStore& Store() { return PreferenceStore::Instance(); }

std::string Key(std::string_view sceneName, std::string_view suffix) {
  std::string key(sceneName);
  key += suffix;
  return key;
}

}  // namespace

void save::Save_UnLockFlag(std::string_view _stageSceneName, bool _isLock) {
  Store().SetBool(_stageSceneName, _isLock);
}

void save::Save_ClearFlag(std::string_view _stageSceneName, bool _isClear) {
  Store().SetBool(Key(_stageSceneName, kClearSuffix), _isClear);
}

void save::Save_ClearRank(std::string_view _stageSceneName, ClearRank _rank) {
  Store().SetInt(Key(_stageSceneName, kRankSuffix), static_cast<int32_t>(_rank));
}

bool save::Load_UnLockFlag(std::string_view _stageSceneName) { return Store().GetBool(_stageSceneName, false); }

bool save::Load_ClearFlag(std::string_view _stageSceneName) {
  return Store().GetBool(Key(_stageSceneName, kClearSuffix), false);
}

ClearRank save::Load_ClearRank(std::string_view _stageSceneName) {
  const std::string key = Key(_stageSceneName, kRankSuffix);
  const int32_t value = Store().GetInt(key, static_cast<int32_t>(ClearRank::D));
  // GetInt has already dealt with an absent key or another type, so this check is for an integer
  // that is no rank, such as 7. The entry is not rewritten, so each later read warns again.
  if (auto rank = ClearRankFromValue(value)) return *rank;
  // Only a hand-edited file gets here; D is what an unranked stage shows.
  Store().GetLog().Warning("key \"" + key + "\" holds " + std::to_string(value) +
                           ", not a rank 0-4; read as D, the stored value kept");
  return ClearRank::D;
}

// The ID is the whole key, in the same table as the bare scene names of the unlock flags, so an ID
// equal to a scene name would replace that flag.
void save::Save_FriendLv(std::string_view _friendID, int _lv) { Store().SetInt(_friendID, _lv); }

int save::Load_FriendLv(std::string_view _friendID) { return Store().GetInt(_friendID, 1); }

void save::IncrementMame(int _num) {
  // Summed in 64 bits so that it cannot overflow before the range checks: 2147483647 + 1 gives
  // 2147483648 and is refused. With 5 beans, -5 stores 0, while -6 gives -1 and changes nothing.
  const int64_t n = int64_t{Load_MameNum()} + _num;
  if (n < 0) return;  // cannot afford it: nothing changes
  if (n > std::numeric_limits<int32_t>::max()) {
    Store().GetLog().Warning("IncrementMame(" + std::to_string(_num) +
                             ") would take the beans past the 32-bit limit; ignored");
    return;
  }
  Store().SetInt(kMameNum, static_cast<int32_t>(n));
}

int save::Load_MameNum() { return Store().GetInt(kMameNum, 0); }

void save::Save_MameFarmStartTime() {
  PreferenceStore& store = Store();
  store.SetString(kMameFarmStartTime, std::to_string(store.GetClock().UtcNow().ToBinary()));
  store.Flush();
}

DateTime save::Get_MameFarmStartTime() {
  PreferenceStore& store = Store();
  const std::string text = store.GetString(kMameFarmStartTime, "");
  const DateTime now = store.GetClock().UtcNow();
  if (text.empty()) return now;

  int64_t binary = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, binary);
  std::optional<DateTime> time;
  // from_chars stops at the first character it cannot use, so only the check against the end
  // refuses text such as "123abc".
  if (ec == std::errc() && ptr == end) time = DateTime::FromBinary(binary);
  if (!time) {
    // Reading it as now makes the crop wait its full time again, which beats losing the farm.
    store.NoteDamagedValue(kMameFarmStartTime, "holds \"" + text + "\", not a date-time; read as now");
    return now;
  }
  // The top two bits of the 64-bit form hold the kind, and 1 means UTC. The cast to unsigned keeps
  // the shift from copying the sign bit down, which would turn kind 2 into -2.
  const uint64_t kind = static_cast<uint64_t>(binary) >> 62;
  if (kind != 1)
    store.GetLog().Warning("\"MameFarmStartTime\" holds " + text + ", not marked as UTC; its ticks are read as UTC");
  return *time;
}

bool save::MameFarmIsCultivation() { return Store().GetBoolWithoutDefault(kMameFarmIsCultivation); }

void save::MameFarmIsCultivation(bool value) {
  Store().SetBool(kMameFarmIsCultivation, value);
  Store().Flush();
}

void save::Save_AllClear() {
  Store().SetBool(kIsAllClear, true);
  Store().Flush();
}

bool save::Load_AllClear() { return Store().GetBool(kIsAllClear, false); }

void save::DeleteAllSave() { Store().DeleteAll(); }

// The result is dropped here: a caller is not told of a failed write, which the store reports in
// its log.
void save::Flush() { Store().Flush(); }

}  // namespace mamori
