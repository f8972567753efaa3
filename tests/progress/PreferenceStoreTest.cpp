/*
 * Checks the store of typed preferences against real files: what it loads, what it keeps in
 * memory, and when and how a flush replaces the file. The fixture binds the shared store to a path
 * in a fresh folder; the first use then loads the file, later reads and writes work on the table
 * in memory, and Flush writes the table when it has changed. Binding again is how a test sees what
 * a new run of the game would load. Many tests also list the folder, since a forgotten temporary
 * file or a missing copy of damaged data would not show in the values.
 */
#include "progress/PreferenceStore.h"
#include "progress/StoreBinding.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;
using test::FileNames;
using test::ReadBytes;
using test::WriteBytes;

// Each test gets the process-wide store bound to a fresh folder, its own log
// and a clock fixed at 2026-12-22 21:05:00 UTC.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetEcho(false);
    // The fixed time makes the names of damaged copies predictable: they end in 20261222T210500Z.
    // FromCivil gives an optional, and this date is a valid one.
    clock_.Set(*DateTime::FromCivil(2026, 12, 22, 21, 5, 0));
    Bind(file_);
  }
  // Ends the binding while the folder, log and clock it was given still exist, so the shared store
  // is not left tied to a finished test.
  void TearDown() override { binding_.reset(); }

  // Rebinding forgets the table; the next use loads the file again.
  void Bind(const fs::path& file) {
    binding_.reset();
    binding_.emplace(file, &log_, &clock_);
  }
  PreferenceStore& store() { return PreferenceStore::Instance(); }
  bool Logged(LogLevel level, const std::string& fragment) const { return log_.Contains(level, fragment); }

  test::TempFolder folder_;
  // Must stay below folder_, because members are initialised in the order they are declared and
  // this one uses the folder's path.
  fs::path file_ = folder_.path() / "PlayerPrefs.txt";
  Log log_;
  Clock clock_;
  // Declared last and so destroyed first, before the log and clock it points to. It is optional so
  // that Bind can end one binding and start another within a test.
  std::optional<StoreBinding> binding_;
};

TEST_F(PreferenceStoreTest, ReadsOfAMissingFileStoreTheirDefaultsAndTheFirstFlushCreatesTheFile) {
  // A read with a default puts that default into the table when the key is missing, so three reads
  // leave three entries to be written. The file lists them by key, not in the order of the reads:
  // MameFarmStartTime comes before Stage_01.
  EXPECT_EQ(store().GetInt("Friend001", 1), 1);
  EXPECT_FALSE(store().GetBool("Stage_01", false));
  EXPECT_EQ(store().GetString("MameFarmStartTime", ""), "");
  EXPECT_TRUE(store().IsChanged());
  EXPECT_FALSE(fs::exists(file_)) << "reads must not write";

  EXPECT_EQ(store().Flush(), FlushResult::Written);
  EXPECT_EQ(ReadBytes(file_),
            "Friend001 : 1 : System.Int32 ; MameFarmStartTime :  : System.String ; Stage_01 : False : System.Boolean");
  EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{"PlayerPrefs.txt"}) << "temporary file left behind";
  // A file that does not exist yet is the normal first start and earns no warning.
  EXPECT_EQ(log_.Entries().size(), 0u);
}

TEST_F(PreferenceStoreTest, AFlushWithNothingChangedWritesNothing) {
  EXPECT_EQ(store().Flush(), FlushResult::Unchanged);
  EXPECT_TRUE(FileNames(folder_.path()).empty());

  // A file this store would write differently (line end, order) stays byte for byte.
  const std::string text = "b : 2 : System.Int32 ; a : 1 : System.Int32\r\n";
  WriteBytes(file_, text);
  Bind(file_);
  EXPECT_EQ(store().GetInt("a", 0), 1);
  EXPECT_EQ(store().GetInt("b", 0), 2);
  EXPECT_FALSE(store().IsChanged());
  EXPECT_EQ(store().Flush(), FlushResult::Unchanged);
  EXPECT_EQ(ReadBytes(file_), text);
}

TEST_F(PreferenceStoreTest, WhatIsFlushedLoadsBackTheSame) {
  store().SetString("say;hi", R"(a:b\c)");
  store().SetString("empty", "");
  // The smallest 32-bit integer is written as a subtraction because the literal 2147483648 does
  // not fit an int before the minus sign is applied.
  store().SetInt("MameNum", -2147483647 - 1);
  store().SetBool("Stage_01", true);
  store().Set("t", int64_t{5251021721427387904});
  store().SetInt("stage_01", 3);  // not the same key as "Stage_01"
  // A copy, taken before the rebinding below empties the store's table.
  const PrefsTable before = store().Entries();
  ASSERT_EQ(store().Flush(), FlushResult::Written);

  Bind(file_);
  // This is the first use after the rebinding, so it compares a table freshly loaded from disk.
  EXPECT_EQ(store().Entries(), before);
  // The defaults in these reads differ from the stored values, so a key lost on the way would be
  // noticed.
  EXPECT_EQ(store().GetString("say;hi", "x"), R"(a:b\c)");
  EXPECT_EQ(store().GetBool("Stage_01", false), true);
  EXPECT_EQ(store().GetInt("stage_01", 0), 3);
  EXPECT_FALSE(store().IsChanged());
}

TEST_F(PreferenceStoreTest, AnEmptyTextIsWrittenAsAnEmptyField) {
  store().SetString("key", "");
  ASSERT_EQ(store().Flush(), FlushResult::Written);
  // The two spaces belong to the separators on either side of the empty value. The read below must
  // give the empty text and not the default, because the key is present.
  EXPECT_EQ(ReadBytes(file_), "key :  : System.String");
  Bind(file_);
  EXPECT_EQ(store().GetString("key", "default"), "");
}

TEST_F(PreferenceStoreTest, SettingReplacesTheValueAndItsType) {
  store().SetString("k", "text");
  store().SetInt("k", 5);
  EXPECT_EQ(store().GetInt("k", 0), 5);
  ASSERT_EQ(store().Flush(), FlushResult::Written);
  EXPECT_EQ(ReadBytes(file_), "k : 5 : System.Int32");
}

// A file whose entry has a different type from the one asked for, the read to try, and what it
// must return. The result is kept as text so that integer, boolean and string reads fit one table.
struct MismatchCase {
  const char* file;
  std::function<std::string(PreferenceStore&)> read;
  std::string result;
  PrefsTable after;  // the table after the read
};

TEST_F(PreferenceStoreTest, AReadOfAnotherTypeWarnsAndCountsAsDamage) {
  // A value that cannot serve as the type asked for yields the default and stays in the table as
  // it was. A 64-bit integer is the exception when it fits: 5000 is returned and becomes an
  // int32_t entry, while 2147483648 is one above the 32-bit maximum, so the read gives 0 and the
  // entry stays 64-bit.
  const std::vector<MismatchCase> cases = {
      {"MameNum : lots : System.String", [](auto& s) { return std::to_string(s.GetInt("MameNum", 0)); }, "0",
       {{"MameNum", std::string("lots")}}},
      {"Stage_01 : 1 : System.Int32", [](auto& s) { return std::to_string(s.GetBool("Stage_01", false)); }, "0",
       {{"Stage_01", int32_t{1}}}},
      {"Stage_01 : True : System.Boolean", [](auto& s) { return s.GetString("Stage_01", "dflt"); }, "dflt",
       {{"Stage_01", true}}},
      {"MameFarmIsCultivation : 1 : System.Int32",
       [](auto& s) { return std::to_string(s.GetBoolWithoutDefault("MameFarmIsCultivation")); }, "0",
       {{"MameFarmIsCultivation", int32_t{1}}}},
      // A 64-bit integer that fits is read as its value and stored as 32-bit from then on.
      {"MameNum : 5000 : System.Int64", [](auto& s) { return std::to_string(s.GetInt("MameNum", 0)); }, "5000",
       {{"MameNum", int32_t{5000}}}},
      {"Friend001 : -2147483648 : System.Int64", [](auto& s) { return std::to_string(s.GetInt("Friend001", 1)); },
       "-2147483648", {{"Friend001", int32_t{-2147483647 - 1}}}},
      {"MameNum : 2147483648 : System.Int64", [](auto& s) { return std::to_string(s.GetInt("MameNum", 0)); }, "0",
       {{"MameNum", int64_t{2147483648}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    log_.Clear();
    // The clock stands still, so a copy left by the previous case would hold the name that this
    // case expects for its own.
    for (const auto& name : FileNames(folder_.path())) fs::remove(folder_.path() / name);
    WriteBytes(file_, c.file);
    Bind(file_);
    EXPECT_EQ(c.read(store()), c.result);
    EXPECT_EQ(store().Entries(), c.after);
    // Holds even where the entry turned from 64-bit into 32-bit: such a change of type alone is no
    // reason to rewrite the file.
    EXPECT_FALSE(store().IsChanged()) << "a read of a present key stores nothing";
    // The key is the text before the first space, so "MameNum : lots" gives "MameNum". This works
    // because no key in the cases holds a space.
    const std::string key = std::string(c.file).substr(0, std::string(c.file).find(' '));
    EXPECT_TRUE(Logged(LogLevel::Warning, "key \"" + key + "\" holds a ")) << key;

    // The game's next write replaces the value: the file as it was is kept first.
    store().SetInt(key, 100);
    ASSERT_EQ(store().Flush(), FlushResult::Written);
    EXPECT_EQ(ReadBytes(folder_.path() / "PlayerPrefs.txt.damaged-20261222T210500Z"), c.file);
    EXPECT_EQ(ReadBytes(file_), key + " : 100 : System.Int32");
  }
}

TEST_F(PreferenceStoreTest, AMismatchFoundAfterAWriteKeepsTheFileAsLastWritten) {
  // 5000000000 is valid as a 64-bit integer, so the load finds no damage; only a 32-bit read can
  // reveal the mismatch.
  WriteBytes(file_, "MameNum : 5000000000 : System.Int64");
  store().SetBool("Stage_01", true);
  // No mismatch is known yet, so this flush makes no copy. It also means that the file now differs
  // from the one that was loaded.
  ASSERT_EQ(store().Flush(), FlushResult::Written);
  const std::string written = "MameNum : 5000000000 : System.Int64 ; Stage_01 : True : System.Boolean";
  ASSERT_EQ(ReadBytes(file_), written);

  EXPECT_EQ(store().GetInt("MameNum", 0), 0);
  EXPECT_EQ(store().GetInt("MameNum", 0), 0);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1) << "one warning per key";
  store().SetInt("MameNum", 100);
  ASSERT_EQ(store().Flush(), FlushResult::Written);
  // The copy is made when the file is about to be replaced and holds what is on disk then,
  // including the Stage_01 entry written since the load.
  EXPECT_EQ(ReadBytes(folder_.path() / "PlayerPrefs.txt.damaged-20261222T210500Z"), written);
  store().SetInt("MameNum", 200);
  ASSERT_EQ(store().Flush(), FlushResult::Written);
  EXPECT_EQ(FileNames(folder_.path()).size(), 2u) << "one copy per load";
}

TEST_F(PreferenceStoreTest, TheBooleanReadWithoutDefaultStoresNothing) {
  EXPECT_FALSE(store().GetBoolWithoutDefault("MameFarmIsCultivation"));
  // The other boolean read would have stored its default here and so marked the store changed.
  EXPECT_FALSE(store().Has("MameFarmIsCultivation"));
  EXPECT_FALSE(store().IsChanged());
  EXPECT_EQ(store().Flush(), FlushResult::Unchanged);
  store().SetBool("MameFarmIsCultivation", true);
  EXPECT_TRUE(store().GetBoolWithoutDefault("MameFarmIsCultivation"));
}

TEST_F(PreferenceStoreTest, DeleteAllMarksTheStoreChangedSoTheNextFlushWritesTheEmptiedTable) {
  WriteBytes(file_, "MameNum : 300 : System.Int32 ; Stage_01 : True : System.Boolean");
  store().DeleteAll();
  EXPECT_TRUE(store().Entries().empty());
  EXPECT_TRUE(store().IsChanged());
  ASSERT_EQ(store().Flush(), FlushResult::Written);
  // An empty table gives an empty file; the file is not removed.
  EXPECT_EQ(ReadBytes(file_), "");

  // Defaults read after the deletion are written with it.
  store().DeleteAll();
  EXPECT_EQ(store().GetInt("Friend002", 1), 1);
  ASSERT_EQ(store().Flush(), FlushResult::Written);
  EXPECT_EQ(ReadBytes(file_), "Friend002 : 1 : System.Int32");
}

TEST_F(PreferenceStoreTest, ADamagedFileLoadsEveryGoodEntryAndIsCopiedBeforeItIsReplaced) {
  // Four problems are planted: an entry with one field, a boolean that reads "maybe", an unknown
  // type, and a second Friend001. The repeated key still loads, with its last value 3, so three
  // good entries remain.
  const std::string damaged =
      "MameNum : 300 : System.Int32 ; broken ; Stage_01 : maybe : System.Boolean ; "
      "Stage_02 : True : System.Boolean ; Odd : x : System.Decimal ; Friend001 : 2 : System.Int32 ; "
      "Friend001 : 3 : System.Int32";
  WriteBytes(file_, damaged);

  // The parentheses around the table keep the preprocessor from taking its commas as separators
  // between macro arguments.
  EXPECT_EQ(store().Entries(),
            (PrefsTable{{"MameNum", int32_t{300}}, {"Stage_02", true}, {"Friend001", int32_t{3}}}));
  EXPECT_TRUE(Logged(LogLevel::Warning, file_.string() + " is damaged (4 problems)"));
  EXPECT_TRUE(Logged(LogLevel::Warning, "\"broken\""));
  EXPECT_TRUE(Logged(LogLevel::Warning, "key \"Stage_01\": \"maybe\" is not a valid System.Boolean"));
  EXPECT_TRUE(Logged(LogLevel::Error, "Unsupported type: \"System.Decimal\""));
  EXPECT_TRUE(Logged(LogLevel::Warning, "key \"Friend001\" occurs more than once"));

  // Nothing changed: the damaged file stays, and no copy is needed yet.
  EXPECT_EQ(store().Flush(), FlushResult::Unchanged);
  EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{"PlayerPrefs.txt"});

  // The first real change forces a write, and that is the moment when the damaged text would be
  // lost without a copy.
  store().SetBool("Stage_03", true);
  ASSERT_EQ(store().Flush(), FlushResult::Written);
  const std::string copyName = "PlayerPrefs.txt.damaged-20261222T210500Z";
  EXPECT_EQ(FileNames(folder_.path()), (std::vector<std::string>{"PlayerPrefs.txt", copyName}));
  EXPECT_EQ(ReadBytes(folder_.path() / copyName), damaged);
  EXPECT_TRUE(Logged(LogLevel::Warning, "kept a copy of the damaged " + file_.string()));
  EXPECT_EQ(ReadBytes(file_),
            "Friend001 : 3 : System.Int32 ; MameNum : 300 : System.Int32 ; Stage_02 : True : System.Boolean ; "
            "Stage_03 : True : System.Boolean");

  // One copy per damaged load: the next flush just writes.
  store().SetBool("Stage_04", true);
  ASSERT_EQ(store().Flush(), FlushResult::Written);
  EXPECT_EQ(FileNames(folder_.path()).size(), 2u);
}

TEST_F(PreferenceStoreTest, CopiesOfDamagedFilesNeverReplaceEachOther) {
  // Same clock second for all three: the names must still differ.
  const std::vector<std::string> damaged = {"first ; a : 1 : System.Int32", "second", "third : x"};
  for (const auto& text : damaged) {
    WriteBytes(file_, text);
    Bind(file_);
    // The change makes the flush write, which in turn makes the store keep the damaged file.
    store().SetInt("n", 1);
    ASSERT_EQ(store().Flush(), FlushResult::Written);
  }
  // The names of the later copies are not fixed by this test, so the contents are compared.
  // Sorting suits that because the list of damaged texts is already in alphabetical order.
  std::vector<std::string> kept;
  for (const auto& name : FileNames(folder_.path()))
    if (name != "PlayerPrefs.txt") kept.push_back(*ReadBytes(folder_.path() / name));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, damaged);
}

// Something that is no regular file, to be put where the preferences belong. The function receives
// the path and creates it there.
struct UnreadableCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

TEST_F(PreferenceStoreTest, AFileThatCannotBeReadRunsOnDefaultsAndIsNeverWritten) {
  // Both work as root, where permission bits do not stop a read.
  const std::vector<UnreadableCase> cases = {
      {"a folder in its place",
       [](const fs::path& p) {
         fs::create_directory(p);
         WriteBytes(p / "inside", "keep me");
       }},
      {"a FIFO in its place", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    // Clears what the previous case left; the folder case has a file inside, which a plain remove
    // would refuse.
    fs::remove_all(file_);
    c.make(file_);
    // Asks for the type without opening the file, so it does not block on the FIFO.
    const fs::file_type typeBefore = fs::symlink_status(file_).type();
    Bind(file_);

    EXPECT_EQ(store().GetInt("MameNum", 0), 0);
    EXPECT_TRUE(Logged(LogLevel::Error, "cannot read " + file_.string()));
    store().SetInt("MameNum", 500);
    EXPECT_EQ(store().GetInt("MameNum", 0), 500) << "runs on in memory";
    // What is in the place could not be loaded, so replacing it might destroy data. The value
    // therefore lives in memory only, and the flush reports the failure.
    EXPECT_EQ(store().Flush(), FlushResult::Failed);
    EXPECT_TRUE(Logged(LogLevel::Warning, "not writing " + file_.string()));

    EXPECT_EQ(fs::symlink_status(file_).type(), typeBefore);
    EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{"PlayerPrefs.txt"});
    if (typeBefore == fs::file_type::directory) {
      EXPECT_EQ(ReadBytes(file_ / "inside"), "keep me");
    }
  }
}

TEST_F(PreferenceStoreTest, AFlushThatCannotWriteWarnsWithThePathAndKeepsTheTable) {
  // A folder still to be made inside a write-protected one (refused even for root).
  const fs::path locked = folder_.path() / "locked";
  fs::create_directory(locked);
  // Without the owner's write bit no entry can be made in this folder, so "sub" cannot be created.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path file = locked / "sub" / "PlayerPrefs.txt";
  Bind(file);
  store().SetInt("MameNum", 700);
  store().SetBool("Stage_01", true);

  EXPECT_EQ(store().Flush(), FlushResult::Failed);
  EXPECT_TRUE(Logged(LogLevel::Warning, file.string())) << "the warning names the path";
  EXPECT_EQ(store().Entries(), (PrefsTable{{"MameNum", int32_t{700}}, {"Stage_01", true}}));
  // The store must stay marked as changed after a failed flush. Otherwise the flush further down
  // would answer Unchanged and the values would be lost at the end of the run.
  EXPECT_TRUE(store().IsChanged());
  EXPECT_FALSE(fs::exists(locked / "sub"));

  // Where it becomes writable, the next flush writes what was kept.
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_EQ(store().Flush(), FlushResult::Written);
  EXPECT_EQ(ReadBytes(file), "MameNum : 700 : System.Int32 ; Stage_01 : True : System.Boolean");
}

TEST_F(PreferenceStoreTest, AFlushReplacesTheFileInsteadOfWritingIntoIt) {
  WriteBytes(file_, "MameNum : 1 : System.Int32");
  // A second name for the old file's contents: a write into the old file would change it.
  const fs::path oldLink = folder_.path() / "old";
  fs::create_hard_link(file_, oldLink);
  store().SetInt("MameNum", 2);
  ASSERT_EQ(store().Flush(), FlushResult::Written);
  // A hard link shares the contents of the file it was made from. It keeps the old text because
  // the flush put a new file under the name, so a crash midway would not leave a half-written one.
  EXPECT_EQ(ReadBytes(oldLink), "MameNum : 1 : System.Int32");
  EXPECT_EQ(ReadBytes(file_), "MameNum : 2 : System.Int32");
  EXPECT_EQ(FileNames(folder_.path()), (std::vector<std::string>{"PlayerPrefs.txt", "old"}));
}

TEST_F(PreferenceStoreTest, AFileLargerThanOneReadLoadsWhole) {
  PrefsTable table;
  for (int i = 0; i < 5000; ++i) table.emplace("Stage_" + std::to_string(i) + "_rank", int32_t{i % 5});
  const std::string text = SerializePrefs(table);
  // Guards the test itself: 5000 entries of up to 37 bytes come to about 184,000 bytes, well past
  // 128 KiB. If the text got shorter, the test could pass without needing a second read.
  ASSERT_GT(text.size(), 128u * 1024);
  WriteBytes(file_, text);
  EXPECT_EQ(store().Entries(), table);
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(PreferenceStoreTest, AHugeDamagedFileLogsABoundedNumberOfProblemsAndCountsTheRest) {
  std::string text;
  // Each "a" is an entry with one field and so a problem; the good entry at the very end shows
  // that parsing goes on after the limit on kept problems is reached.
  for (int i = 0; i < 200000; ++i) text += "a ; ";
  text += "MameNum : 7 : System.Int32";
  WriteBytes(file_, text);
  EXPECT_EQ(store().GetInt("MameNum", 0), 7);
  EXPECT_TRUE(Logged(LogLevel::Warning, file_.string() + " is damaged (200000 problems)"));
  EXPECT_TRUE(Logged(LogLevel::Warning, "and " + std::to_string(200000 - kMaxPrefsProblems) + " more problems"));
  // Room for the kept problems and two more lines: the one with the total and the one with the
  // number left out.
  EXPECT_LE(log_.Entries().size(), kMaxPrefsProblems + 2);
}

TEST_F(PreferenceStoreTest, TemporaryFilesLeftByACrashAreRemovedAtTheNextLoad) {
  WriteBytes(file_, "MameNum : 1 : System.Int32");
  // Removal needs both a matching name and some age. The first file has both, the second was
  // written just now, and the third is old but its ending is not six letters and digits like those
  // of the other two.
  const fs::path stale = folder_.path() / "PlayerPrefs.txt.tmp-a1B2c3";
  const fs::path fresh = folder_.path() / "PlayerPrefs.txt.tmp-d4E5f6";  // a write under way elsewhere
  const fs::path other = folder_.path() / "PlayerPrefs.txt.tmp-keep-me";  // not a name of ours
  for (const auto& p : {stale, fresh, other}) WriteBytes(p, "MameNum : 0 : System.Int32");
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(stale, old);
  fs::last_write_time(other, old);

  // This read is the first use of the store, and the load it causes does the cleaning.
  EXPECT_EQ(store().GetInt("MameNum", 0), 1);
  EXPECT_EQ(FileNames(folder_.path()),
            (std::vector<std::string>{"PlayerPrefs.txt", "PlayerPrefs.txt.tmp-d4E5f6", "PlayerPrefs.txt.tmp-keep-me"}));
}

// Root ignores the mode bits, so these check the bits the user set, as the
// store does, and hold for any user.
TEST_F(PreferenceStoreTest, AWriteProtectedFileOrFolderIsNotWrittenAndKeepsItsData) {
  const std::string text = "MameNum : 300 : System.Int32";
  struct Case {
    const char* name;
    fs::path chmodded;
    fs::perms perms;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"read-only file", file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
       "write-protected"},
      {"read-only folder", folder_.path(), fs::perms::owner_read | fs::perms::owner_exec, "write-protected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    WriteBytes(file_, text);
    // The text must be in place before the protection is set, and the store must load it after
    // that.
    fs::permissions(c.chmodded, c.perms);
    Bind(file_);
    store().SetInt("MameNum", 500);
    EXPECT_EQ(store().Flush(), FlushResult::Failed);
    EXPECT_TRUE(Logged(LogLevel::Warning, file_.string())) << "the warning names the path";
    EXPECT_TRUE(Logged(LogLevel::Warning, c.says));
    EXPECT_EQ(store().GetInt("MameNum", 0), 500) << "kept in memory";
    // Gives the rights back so that the next case can write the file again and the folder can be
    // emptied.
    fs::permissions(c.chmodded, fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(file_), text);
    // A refused flush leaves neither a temporary file nor a copy behind.
    EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{"PlayerPrefs.txt"});
  }
}

TEST_F(PreferenceStoreTest, AFlushKeepsTheFileModeAndWritesWhereASymbolicLinkPoints) {
  test::TempFolder elsewhere;
  const fs::path target = elsewhere.path() / "real.txt";
  WriteBytes(target, "MameNum : 1 : System.Int32");
  // Only the owner may read and write the target. A replacement is a new file with a mode of its
  // own, so the store has to carry this one over.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(target, file_);
  Bind(file_);

  store().SetInt("MameNum", 2);
  ASSERT_EQ(store().Flush(), FlushResult::Written);
  // Replacing the file under the link's own name would turn the link into a regular file and leave
  // the real one out of date.
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(fs::read_symlink(file_), target);
  EXPECT_EQ(ReadBytes(target), "MameNum : 2 : System.Int32");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // The target's folder is checked too, since a temporary file made next to the target would be
  // left there.
  EXPECT_EQ(FileNames(elsewhere.path()), std::vector<std::string>{"real.txt"});
}

TEST_F(PreferenceStoreTest, LoadsOnceAndIgnoresLaterChangesToTheFile) {
  WriteBytes(file_, "MameNum : 1 : System.Int32");
  EXPECT_EQ(store().GetInt("MameNum", 0), 1);
  WriteBytes(file_, "MameNum : 9 : System.Int32");
  // Reading the file again in mid-run could throw away values that were changed in memory but not
  // yet flushed.
  EXPECT_EQ(store().GetInt("MameNum", 0), 1);
}

}  // namespace
}  // namespace mamori
