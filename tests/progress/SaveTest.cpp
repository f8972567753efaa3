/*
 * Checks how game progress passes through the save functions into one shared preference store and
 * from there to a text file. The fixture binds that store to a temporary file, a silent log and a
 * fixed clock, and binding again makes it forget its entries and take the file's. Reads and most
 * writes change the store alone, so a test looks at the store for the value and at the file for
 * whether a flush happened. Files are put in place before the first save call of a test, because
 * the store reads its file at first use and not when it is bound.
 */
#include "progress/save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "progress/PreferenceStore.h"
#include "progress/StoreBinding.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetEcho(false);
    clock_.Set(now_);
    Bind();
  }
  void TearDown() override { binding_.reset(); }

  void Bind() {
    binding_.reset();
    binding_.emplace(file_, &log_, &clock_);
  }
  // The save functions take no store argument; they and these tests meet in this one instance,
  // which is why each test needs its own binding.
  PreferenceStore& store() { return PreferenceStore::Instance(); }
  // Looks an entry up without going through the save functions, since their reads may store a
  // default and so change what is being checked. The value is copied out, and nullopt means there
  // is no entry.
  std::optional<PrefValue> Stored(std::string_view key) {
    const PrefValue* value = store().Find(key);
    return value ? std::optional<PrefValue>(*value) : std::nullopt;
  }

  // Declaration order counts: file_ is built from folder_, and binding_ is given the addresses of
  // log_ and clock_, so it comes after them and is destroyed before them.
  test::TempFolder folder_;
  fs::path file_ = folder_.path() / "PlayerPrefs.txt";
  Log log_;
  Clock clock_;
  std::optional<StoreBinding> binding_;
  // Sub-second ticks on purpose: times must survive to the tick.
  const DateTime now_{DateTime::FromCivil(2026, 12, 22, 21, 5, 0)->ticks + 1'234'567};
};

// One read on an empty store. Results are compared as text so that flags, numbers, ranks and times
// fit one table.
struct DefaultCase {
  const char* operation;
  std::function<std::string()> read;
  std::string result;
  const char* key;
  std::optional<PrefValue> stored;  // nullopt: the read stores nothing
};

TEST_F(SaveTest, EveryReadOfAFreshFolderYieldsItsDefaultAndStoresIt) {
  // The farm start time answers with the clock's now but stores an empty string, so a later read
  // gives the then current time instead of a frozen one. Rank D is stored as 4, counting from S as
  // 0.
  const std::vector<DefaultCase> cases = {
      {"Load_UnLockFlag", [] { return std::to_string(save::Load_UnLockFlag("Stage_01")); }, "0", "Stage_01", false},
      {"Load_ClearFlag", [] { return std::to_string(save::Load_ClearFlag("Stage_01")); }, "0", "Stage_01_clear",
       false},
      {"Load_ClearRank", [] { return std::string(1, ClearRankLetter(save::Load_ClearRank("Stage_01"))); }, "D",
       "Stage_01_rank", int32_t{4}},
      {"Load_FriendLv", [] { return std::to_string(save::Load_FriendLv("Friend006")); }, "1", "Friend006",
       int32_t{1}},
      {"Load_MameNum", [] { return std::to_string(save::Load_MameNum()); }, "0", "MameNum", int32_t{0}},
      {"Get_MameFarmStartTime", [] { return std::to_string(save::Get_MameFarmStartTime().ticks); },
       std::to_string(now_.ticks), "MameFarmStartTime", std::string()},
      {"MameFarmIsCultivation", [] { return std::to_string(save::MameFarmIsCultivation()); }, "0",
       "MameFarmIsCultivation", std::nullopt},
      {"Load_AllClear", [] { return std::to_string(save::Load_AllClear()); }, "0", "IsAllClear", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(c.read(), c.result);
    EXPECT_EQ(Stored(c.key), c.stored);
  }
  EXPECT_FALSE(fs::exists(file_)) << "reads do not flush";

  save::Flush();
  // Entries come out sorted by key, not in the order of the reads: Friend006 was read fourth and
  // stands first. Eight reads leave seven entries, because the cultivation flag stored nothing.
  EXPECT_EQ(ReadBytes(file_),
            "Friend006 : 1 : System.Int32 ; IsAllClear : False : System.Boolean ; "
            "MameFarmStartTime :  : System.String ; MameNum : 0 : System.Int32 ; "
            "Stage_01 : False : System.Boolean ; Stage_01_clear : False : System.Boolean ; "
            "Stage_01_rank : 4 : System.Int32");
  EXPECT_TRUE(log_.Entries().empty());
}

struct WriteCase {
  const char* operation;
  std::function<void()> write;
  const char* key;
  PrefValue stored;
  bool flushes;
};

TEST_F(SaveTest, WritesSetTheirKeyAndOnlyTheFarmAndAllClearWritesFlush) {
  const std::vector<WriteCase> cases = {
      {"Save_UnLockFlag", [] { save::Save_UnLockFlag("Stage_07", true); }, "Stage_07", true, false},
      {"Save_ClearFlag", [] { save::Save_ClearFlag("Stage_07", true); }, "Stage_07_clear", true, false},
      {"Save_ClearRank", [] { save::Save_ClearRank("Stage_07", ClearRank::B); }, "Stage_07_rank", int32_t{2},
       false},
      {"Save_FriendLv", [] { save::Save_FriendLv("Friend003", 12); }, "Friend003", int32_t{12}, false},
      {"IncrementMame", [] { save::IncrementMame(250); }, "MameNum", int32_t{250}, false},
      {"MameFarmIsCultivation", [] { save::MameFarmIsCultivation(true); }, "MameFarmIsCultivation", true, true},
      {"Save_AllClear", [] { save::Save_AllClear(); }, "IsAllClear", true, true},
      {"Save_MameFarmStartTime", [] { save::Save_MameFarmStartTime(); }, "MameFarmStartTime",
       std::to_string(now_.ticks + (int64_t{1} << 62)), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    // Removing the file and binding again gives each case an empty store, so a file found
    // afterwards was made by this write. It also means that letting go of the old binding must not
    // flush the previous case's unsaved entry.
    fs::remove(file_);
    Bind();
    c.write();
    EXPECT_EQ(Stored(c.key), c.stored);
    EXPECT_EQ(fs::exists(file_), c.flushes);
    if (c.flushes) {
      // A flush writes the whole store, not just the key that was set.
      EXPECT_EQ(ReadBytes(file_), SerializePrefs(store().Entries()));
    }
  }
}

TEST_F(SaveTest, EveryRankSurvivesAWriteAndARead) {
  // Nothing is flushed here, so the round trip goes through the store in memory, each rank
  // overwriting the one before under the same key.
  for (ClearRank rank : {ClearRank::S, ClearRank::A, ClearRank::B, ClearRank::C, ClearRank::D}) {
    save::Save_ClearRank("Stage_02", rank);
    EXPECT_EQ(save::Load_ClearRank("Stage_02"), rank);
  }
}

TEST_F(SaveTest, ARankOutsideSToDReadsAsDAndStaysStored) {
  WriteBytes(file_, "Stage_01_rank : 9 : System.Int32");
  EXPECT_EQ(save::Load_ClearRank("Stage_01"), ClearRank::D);
  // The read falls back to D without storing it, so a rank this code does not know is not lost by
  // looking at it.
  EXPECT_EQ(Stored("Stage_01_rank"), PrefValue(int32_t{9}));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"Stage_01_rank\" holds 9"));
}

struct MameCase {
  std::optional<int32_t> before;  // nullopt: no entry yet
  int32_t add;
  int32_t after;
};

TEST_F(SaveTest, IncrementMameIgnoresASumBelowZeroOrBeyondTheIntegerRange) {
  // A sum is taken only from 0 to 2147483647. 300 - 500 is -200 and is ignored, 300 - 300 is 0 and
  // counts. kMax + kMin is -1, which fits the integer type but is still refused, and 1 + kMax is
  // one too many.
  const std::vector<MameCase> cases = {
      {300, -500, 300},         {300, -300, 0},        {300, -299, 1},  {0, 100, 100},
      {std::nullopt, -500, 0},  {std::nullopt, 40, 40}, {kMax - 1, 1, kMax}, {kMax, 1, kMax},
      {1, kMax, 1},             {100, kMin, 100},     {kMax, kMin, kMax}, {kMax, -kMax, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before.value_or(-1)) + " + " + std::to_string(c.add));
    Bind();
    save::DeleteAllSave();
    if (c.before) store().SetInt("MameNum", *c.before);
    save::IncrementMame(c.add);
    EXPECT_EQ(save::Load_MameNum(), c.after);
  }
}

TEST_F(SaveTest, IncrementMamePastTheLimitIsLoggedAndChangesNothing) {
  // 647 below the limit, so adding 1000 would overshoot it by 353. The amount is refused whole,
  // not cut down to the limit.
  WriteBytes(file_, "MameNum : 2147483000 : System.Int32");
  save::IncrementMame(1000);
  EXPECT_FALSE(store().IsChanged());
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "IncrementMame(1000)"));
  save::Flush();
  EXPECT_EQ(ReadBytes(file_), "MameNum : 2147483000 : System.Int32");
}

TEST_F(SaveTest, TheFarmStartTimeReadsBackToTheTickAlsoAfterReloading) {
  save::Save_MameFarmStartTime();
  const std::string text = std::get<std::string>(*Stored("MameFarmStartTime"));
  // The added number is 2 to the power of 62, the bit that marks the time as UTC. The ticks are
  // smaller than that, so adding it and setting the bit come to the same.
  EXPECT_EQ(text, std::to_string(now_.ticks + 4611686018427387904));
  EXPECT_EQ(text.size(), 19u);

  // Moves the clock on so that a read falling back to now would give a different time from the
  // stored one.
  clock_.Advance(900.5);
  EXPECT_EQ(save::Get_MameFarmStartTime(), now_);
  Bind();  // from the file the save flushed
  EXPECT_EQ(save::Get_MameFarmStartTime(), now_);
  EXPECT_TRUE(log_.Entries().empty());
}

struct FarmTimeCase {
  std::string stored;
  DateTime result;
  std::string warning;  // empty: none
};

TEST_F(SaveTest, AFarmStartTimeThatIsNotAUtcDateTimeIsHandledWithAWarning) {
  const int64_t ticks = DateTime::FromCivil(2025, 1, 2, 3, 4, 5)->ticks;
  // The top two bits hold the kind and the rest the ticks. A negative text is not refused for its
  // sign: the last case is negative, because its highest bit is set, and still yields its ticks.
  // One trailing space is enough to make the text unreadable.
  const std::vector<FarmTimeCase> cases = {
      {"", now_, ""},
      {"garbage", now_, "not a date-time; read as now"},
      {"-1", now_, "not a date-time; read as now"},
      {std::to_string(ticks) + " ", now_, "not a date-time; read as now"},
      {std::to_string(ticks), DateTime{ticks}, "not marked as UTC"},                        // kind 00
      {std::to_string(ticks | (int64_t{1} << 62)), DateTime{ticks}, ""},                    // UTC
      {std::to_string(ticks | std::numeric_limits<int64_t>::min()), DateTime{ticks}, "not marked as UTC"},  // kind 10
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.stored + "\"");
    // Without this a warning from an earlier case could satisfy a later one, or spoil a case that
    // expects none.
    log_.Clear();
    Bind();
    save::DeleteAllSave();
    store().SetString("MameFarmStartTime", c.stored);
    EXPECT_EQ(save::Get_MameFarmStartTime(), c.result);
    EXPECT_EQ(Stored("MameFarmStartTime"), PrefValue(c.stored)) << "the stored text is left alone";
    if (c.warning.empty())
      EXPECT_TRUE(log_.Entries().empty());
    else
      EXPECT_TRUE(log_.Contains(LogLevel::Warning, c.warning));
  }
}

// The garbled time is the player's data: a copy is kept before the farm writes a new one.
TEST_F(SaveTest, AGarbledFarmStartTimeIsKeptInACopyBeforeItIsReplaced) {
  // The first entry is well formed, so the copy must hold the whole file and not just the garbled
  // part.
  const std::string text = "MameFarmIsCultivation : True : System.Boolean ; MameFarmStartTime : 12x34 : System.String";
  WriteBytes(file_, text);
  Bind();
  EXPECT_EQ(save::Get_MameFarmStartTime(), now_);
  save::Save_MameFarmStartTime();  // flushes
  // The suffix is the clock's time, 2026-12-22 21:05:00, with the fraction of a second dropped.
  const fs::path copy = file_.string() + ".damaged-20261222T210500Z";
  ASSERT_TRUE(fs::exists(copy)) << "files: " << fs::directory_iterator(folder_.path())->path();
  EXPECT_EQ(ReadBytes(copy), text);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "kept a copy of the damaged"));
}

TEST_F(SaveTest, DeleteAllSaveRightAfterTheStartEmptiesTheFileAtTheNextFlush) {
  // A player who deletes everything before anything else is set.
  const std::string text = "MameNum : 300 : System.Int32 ; Stage_01 : True : System.Boolean";
  WriteBytes(file_, text);
  save::DeleteAllSave();
  EXPECT_EQ(ReadBytes(file_), text) << "the deletion alone writes nothing";
  // No key was set since the deletion, so the deletion itself has to count as a change or the old
  // entries would survive in the file.
  save::Flush();
  EXPECT_EQ(ReadBytes(file_), "");
  EXPECT_EQ(save::Load_MameNum(), 0);

  // The read stored its default, so the next flush writes it.
  save::Flush();
  EXPECT_EQ(ReadBytes(file_), "MameNum : 0 : System.Int32");
}

TEST_F(SaveTest, DeleteAllSaveAfterAnyWriteEmptiesTheFileAtTheNextFlush) {
  WriteBytes(file_, "MameNum : 300 : System.Int32");
  // Here the store is in use before the deletion, so both the entry from the file and this
  // unflushed one have to go.
  save::Save_UnLockFlag("Stage_01", true);
  save::DeleteAllSave();
  save::Flush();
  EXPECT_EQ(ReadBytes(file_), "");
}

}  // namespace
}  // namespace mamori
