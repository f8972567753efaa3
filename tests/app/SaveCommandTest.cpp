/*
 * Runs the save command inside the test process against a scratch folder and checks four things:
 * exit code, stdout, stderr and the bytes left in the save file. Most tests are tables: a case's
 * starting text goes through Start, the arguments through Run, and the outcome is compared whole.
 * The fixture owns the folder, so cases of one test share it and Start has to wipe it between
 * them. Exit code 0 is success, 1 a key not found or a file that cannot be read or written, and 2
 * bad arguments. The later tests cover damaged, unreadable and write-protected files, where the
 * old bytes must survive.
 */
#include "app/SaveCommand.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;
using test::FileNames;
using test::ReadBytes;
using test::WriteBytes;

// 2026-12-22T21:05:00Z in the 64-bit form: ticks since 0001-01-01 plus 2^62.
constexpr const char* kNow = "2026-12-22T21:05:00Z";
// Less 2^62 this is 639335703000000000 ticks of 100 ns, or 63933570300 seconds: 739971 whole days
// and 75900 seconds, which is 21:05:00. It must change together with kNow, and the same digits are
// written out again in several expected texts below.
constexpr const char* kNowBinary = "5251021721427387904";

// What one run gave back: the return value of RunSaveCommand and the full text of both streams.
struct Outcome {
  int code;
  std::string out;
  std::string err;
};

// A run on a folder holding `before`, and what it prints and leaves.
struct WriteCase {
  // An empty string is not the same as null here: it makes a file of zero bytes.
  const char* before;  // null: no file
  std::vector<std::string> args;
  std::string out;
  const char* after;  // null: still no file
  // A case that leaves this out still checks stderr: it must then be empty, so an unexpected
  // warning fails the case.
  std::string err = {};  // the whole stderr
};

// Builds trace labels only. An empty word shows as a trailing or doubled space, so {"get", ""}
// gives "get " and an empty list gives "".
std::string Joined(const std::vector<std::string>& words) {
  std::string s;
  for (const auto& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

// Black box: each run gets "--data-dir" and the test's own folder first.
class SaveCommandTest : public ::testing::Test {
 protected:
  // Takes the arguments by value because it puts the folder option in front of them; the caller's
  // table row stays as it was. Options such as "--now" therefore follow "--data-dir" and still
  // come before the command word.
  Outcome Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", folder_.path().string()});
    std::ostringstream out, err;
    const int code = RunSaveCommand(args, out, err);
    return {code, out.str(), err.str()};
  }
  // Empties the folder, then writes the save file unless `text` is null.
  void Start(const char* text) {
    // Needs remove_all because a test may have put a folder where the save file belongs. Copies of
    // damaged files from an earlier case go too, so the file listings start from nothing.
    for (const auto& entry : fs::directory_iterator(folder_.path())) fs::remove_all(entry.path());
    if (text) WriteBytes(file_, text);
  }
  // Empty optional when there is no file, empty string when the file has no bytes. The tests rely
  // on that difference.
  std::optional<std::string> SaveFile() const { return ReadBytes(file_); }

  // Drives a table of runs that must succeed. The checks are EXPECTs, so one failing case does not
  // hide the ones after it, and the trace names the starting text and the arguments of the one
  // that failed.
  void ExpectWrites(const std::vector<WriteCase>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE((c.before ? std::string(c.before) : "(no file)") + " | " + Joined(c.args));
      Start(c.before);
      Outcome r = Run(c.args);
      EXPECT_EQ(r.code, 0) << r.err;
      EXPECT_EQ(r.out, c.out);
      EXPECT_EQ(r.err, c.err);
      // The null test comes first because a std::string may not be built from a null pointer. With
      // `after` null the file must not exist at all; with "" it must exist and be empty.
      EXPECT_EQ(SaveFile(), c.after ? std::optional<std::string>(c.after) : std::nullopt);
    }
  }

  // Must stay declared before file_, whose initializer reads the folder's path; members are
  // initialized in order of declaration.
  test::TempFolder folder_;
  fs::path file_ = folder_.path() / "PlayerPrefs.txt";
};

// The same `file` text serves as the input and as the expected content after the dump.
struct DumpCase {
  const char* file;  // null: no file
  std::string out;
};

TEST_F(SaveCommandTest, DumpPrintsEveryEntryAsOneJsonObjectWithSortedKeys) {
  const std::vector<DumpCase> cases = {
      {nullptr, "{}\n"},
      {"", "{}\n"},
      {"MameNum : 300 : System.Int32", R"({"MameNum": {"type": "System.Int32", "value": 300}})"
                                       "\n"},
      {"Stage_01 : True : System.Boolean ; MameNum : 300 : System.Int32 ; MameFarmStartTime :  : System.String ; "
       "Stage_01_clear : False : System.Boolean",
       R"({"MameFarmStartTime": {"type": "System.String", "value": ""}, )"
       R"("MameNum": {"type": "System.Int32", "value": 300}, )"
       R"("Stage_01": {"type": "System.Boolean", "value": true}, )"
       R"("Stage_01_clear": {"type": "System.Boolean", "value": false}})"
       "\n"},
      {R"(say\;hi : "q"\\ : System.String)", R"({"say;hi": {"type": "System.String", "value": "\"q\"\\"}})"
                                             "\n"},
      {"tab : a\tb : System.String", R"({"tab": {"type": "System.String", "value": "a\tb"}})"
                                     "\n"},
      {"名前 : まもり : System.String", R"({"名前": {"type": "System.String", "value": "まもり"}})"
                                        "\n"},
      {"n : -7 : System.Int32 ; t : 5251021721427387904 : System.Int64 ; f : 1.5 : System.Single",
       R"({"f": {"type": "System.Single", "value": 1.5}, "n": {"type": "System.Int32", "value": -7}, )"
       R"("t": {"type": "System.Int64", "value": 5251021721427387904}})"
       "\n"},
  };
  // The last check compares bytes, so a dump may neither tidy an existing file nor create an
  // absent one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(no file)");
    Start(c.file);
    Outcome r = Run({"dump"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(SaveFile(), c.file ? std::optional<std::string>(c.file) : std::nullopt);
  }
}

// Damage costs only the entries it touches. Of the four entries here one loads; "broken" has no
// type or value, "maybe" is no boolean and System.Decimal is not a supported type, which makes the
// 3 problems in the warning. The exit code stays 0 and stdout stays plain JSON, so a program
// reading it is not disturbed by the warnings.
TEST_F(SaveCommandTest, DumpOfADamagedFilePrintsWhatLoadsAndWarnsOnStderr) {
  const std::string damaged =
      "MameNum : 300 : System.Int32 ; broken ; Stage_01 : maybe : System.Boolean ; k : v : System.Decimal";
  Start(damaged.c_str());
  Outcome r = Run({"dump"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, R"({"MameNum": {"type": "System.Int32", "value": 300}})"
                   "\n");
  // The stderr checks search for fragments, leaving the order and the rest of the wording free.
  EXPECT_NE(r.err.find("warning: " + file_.string() + " is damaged (3 problems)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\"broken\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("key \"Stage_01\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("error: Unsupported type: \"System.Decimal\""), std::string::npos) << r.err;
  EXPECT_EQ(SaveFile(), damaged);
  EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{"PlayerPrefs.txt"}) << "a dump writes nothing";
}

// Holds no stderr text, since the expected message follows from the code and the key.
struct GetCase {
  std::string key;
  int code;
  std::string out;
};

// The text form is the stored one with escapes undone: a boolean prints as True, unlike the
// lower-case true in a dump, and c\:d prints as c:d. The key "e" holds an empty string and gives a
// bare line end with code 0, while an absent key gives no output and code 1, so a script can tell
// the two apart.
TEST_F(SaveCommandTest, GetPrintsTheTextFormOrFailsWithNoSuchKey) {
  const std::string file =
      R"(MameNum : 300 : System.Int32 ; Stage_01 : True : System.Boolean ; e :  : System.String ; )"
      R"(a\;b : c\:d : System.String ; MameFarmStartTime : 5251021721427387904 : System.String)";
  const std::vector<GetCase> cases = {
      {"MameNum", 0, "300\n"},
      {"Stage_01", 0, "True\n"},
      {"e", 0, "\n"},
      {"a;b", 0, "c:d\n"},
      {"MameFarmStartTime", 0, "5251021721427387904\n"},
      {"mamenum", 1, ""},  // keys compare exactly
      {"Stage_02", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Start(file.c_str());
    Outcome r = Run({"get", c.key});
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, c.out);
    // The key is echoed as typed, and success must leave stderr empty.
    if (c.code == 0)
      EXPECT_EQ(r.err, "");
    else
      EXPECT_EQ(r.err, "mamori save: no such key \"" + c.key + "\"\n");
    EXPECT_EQ(SaveFile(), file) << "get stores no default";
  }
}

TEST_F(SaveCommandTest, SetStoresATypedValueAndFlushes) {
  const std::vector<WriteCase> cases = {
      {nullptr, {"set", "MameNum", "System.Int32", "500"}, "", "MameNum : 500 : System.Int32"},
      {"MameNum : 300 : System.Int32 ; Stage_01 : True : System.Boolean",
       {"set", "MameNum", "System.Int32", "-1"}, "",
       "MameNum : -1 : System.Int32 ; Stage_01 : True : System.Boolean"},
      {nullptr, {"set", "Stage_01", "System.Boolean", "TRUE"}, "", "Stage_01 : True : System.Boolean"},
      {"k : 1 : System.Int32", {"set", "k", "System.String", "one"}, "", "k : one : System.String"},
      {nullptr, {"set", "a;b", "System.String", R"(c:d\)"}, "", R"(a\;b : c\:d\\ : System.String)"},
      {nullptr, {"set", "e", "System.String", ""}, "", "e :  : System.String"},
      {nullptr, {"set", "t", "System.Int64", kNowBinary}, "", "t : 5251021721427387904 : System.Int64"},
      {nullptr, {"set", "f", "System.Single", "0.25"}, "", "f : 0.25 : System.Single"},
  };
  ExpectWrites(cases);
}

// Reading can write: most Load_ operations store the default when the key is absent, so
// Load_ClearRank on no file prints D and leaves rank 4. MameFarmIsCultivation without an argument
// is the exception and creates no file. Ranks run S, A, B, C, D as 0 to 4, in either letter case
// or as the digit. Flags print in lower case but are stored as True and False.
TEST_F(SaveCommandTest, CallRunsOneOperationPrintsItsResultAndFlushes) {
  // Start for the bean sums. 300 - 500 would be negative and is ignored without a word, 300 - 300
  // gives 0 and is stored, and 300 + 2147483647 passes the limit and is ignored with a warning.
  const char* kMame300 = "MameNum : 300 : System.Int32";
  // The start time is kept as a String holding the digits, not as an Int64. Once stored it wins
  // over the clock: a later "--now" still prints these digits. With nothing stored, the getter
  // prints the current time but saves only an empty string.
  const char* kFarm = "MameFarmStartTime : 5251021721427387904 : System.String";
  // Rank 1 is A. Runs that find their key here must leave this text exactly as it is.
  const char* kSome = "Stage_01 : True : System.Boolean ; Stage_01_rank : 1 : System.Int32";
  const std::vector<WriteCase> cases = {
      {nullptr, {"call", "Save_UnLockFlag", "Stage_01", "true"}, "", "Stage_01 : True : System.Boolean"},
      {nullptr, {"call", "Save_ClearFlag", "Stage_01", "False"}, "", "Stage_01_clear : False : System.Boolean"},
      {nullptr, {"call", "Save_ClearRank", "Stage_02", "S"}, "", "Stage_02_rank : 0 : System.Int32"},
      {nullptr, {"call", "Save_ClearRank", "Stage_02", "c"}, "", "Stage_02_rank : 3 : System.Int32"},
      {nullptr, {"call", "Save_ClearRank", "Stage_02", "2"}, "", "Stage_02_rank : 2 : System.Int32"},
      {nullptr, {"call", "Load_ClearRank", "Stage_01"}, "D\n", "Stage_01_rank : 4 : System.Int32"},
      {kSome, {"call", "Load_ClearRank", "Stage_01"}, "A\n", kSome},
      {kSome, {"call", "Load_UnLockFlag", "Stage_01"}, "true\n", kSome},
      {nullptr, {"call", "Load_UnLockFlag", "Stage_05"}, "false\n", "Stage_05 : False : System.Boolean"},
      {nullptr, {"call", "Load_ClearFlag", "Stage_05"}, "false\n", "Stage_05_clear : False : System.Boolean"},
      {nullptr, {"call", "Save_FriendLv", "Friend003", "7"}, "", "Friend003 : 7 : System.Int32"},
      {nullptr, {"call", "Load_FriendLv", "Friend003"}, "1\n", "Friend003 : 1 : System.Int32"},
      {kMame300, {"call", "IncrementMame", "-500"}, "", kMame300},
      {kMame300, {"call", "IncrementMame", "-300"}, "", "MameNum : 0 : System.Int32"},
      {kMame300, {"call", "IncrementMame", "2147483647"}, "", kMame300,
       "warning: IncrementMame(2147483647) would take the beans past the 32-bit limit; ignored\n"},
      {kMame300, {"call", "Load_MameNum"}, "300\n", kMame300},
      {nullptr, {"call", "IncrementMame", "-1"}, "", "MameNum : 0 : System.Int32"},
      {nullptr, {"--now", kNow, "call", "Save_MameFarmStartTime"}, "", kFarm},
      {kFarm, {"--now", "2027-01-01T00:00:00Z", "call", "Get_MameFarmStartTime"}, std::string(kNowBinary) + "\n",
       kFarm},
      {nullptr, {"--now", kNow, "call", "Get_MameFarmStartTime"}, std::string(kNowBinary) + "\n",
       "MameFarmStartTime :  : System.String"},
      {nullptr, {"call", "MameFarmIsCultivation"}, "false\n", nullptr},
      {nullptr, {"call", "MameFarmIsCultivation", "true"}, "", "MameFarmIsCultivation : True : System.Boolean"},
      {nullptr, {"call", "Save_AllClear"}, "", "IsAllClear : True : System.Boolean"},
      {nullptr, {"call", "Load_AllClear"}, "false\n", "IsAllClear : False : System.Boolean"},
      // Emptying marks the store changed: the file is left empty.
      {kSome, {"call", "DeleteAllSave"}, "", ""},
      {nullptr, {"call", "DeleteAllSave"}, "", ""},
      {kSome, {"call", "Flush"}, "", kSome},
      {nullptr, {"call", "Flush"}, "", nullptr},
  };
  ExpectWrites(cases);
}

// Rows expect code 2 and an empty stdout, so only the arguments and the message vary.
struct BadCase {
  std::vector<std::string> args;  // after "--data-dir DIR"
  std::string error;              // the whole stderr line after "mamori save: "
};

TEST_F(SaveCommandTest, BadArgumentsExitWithTwoAndOneLineAndLeaveTheFileAlone) {
  // A line end the store would drop on a rewrite, so any write shows.
  const char* kFile = "MameNum : 300 : System.Int32\n";
  // The rows sit on the edges of what is accepted. 2147483648 is one more than an Int32 holds,
  // month 13 has the right form but is no time, "1.5" must not be read as 1, and rank 5 is one
  // past D. Type and operation names compare exactly, so system.int32 and load_mamenum are
  // unknown. A wrong number of arguments is answered with the usage of that operation.
  const std::vector<BadCase> cases = {
      {{}, "no command (dump, get, set or call)"},
      {{"frobnicate"}, R"(unknown command "frobnicate" (dump, get, set or call))"},
      {{"--verbose", "dump"}, R"(unknown option "--verbose")"},
      {{"--now"}, "--now needs a value"},
      {{"--now", "2026-13-01T00:00:00Z", "dump"},
       R"(--now "2026-13-01T00:00:00Z" is not a time of the form YYYY-MM-DDTHH:MM:SSZ)"},
      {{"--now", "2026-12-22 21:05:00", "call", "Save_MameFarmStartTime"},
       R"(--now "2026-12-22 21:05:00" is not a time of the form YYYY-MM-DDTHH:MM:SSZ)"},
      {{"dump", "MameNum"}, "dump takes no arguments"},
      {{"get"}, "get takes one KEY"},
      {{"get", "a", "b"}, "get takes one KEY"},
      {{"get", ""}, "get: the KEY is empty"},
      {{"set", "", "System.Int32", "1"}, "set: the KEY is empty"},
      {{"set", "MameNum", "System.Int32"}, "set takes KEY TYPE VALUE"},
      {{"set", "MameNum", "System.Double", "1"},
       R"(unknown type "System.Double" (System.String, System.Int32, System.Boolean, System.Single or System.Int64))"},
      {{"set", "MameNum", "system.int32", "1"},
       R"(unknown type "system.int32" (System.String, System.Int32, System.Boolean, System.Single or System.Int64))"},
      {{"set", "MameNum", "System.Int32", "lots"}, R"("lots" is not a valid System.Int32)"},
      {{"set", "MameNum", "System.Int32", "2147483648"}, R"("2147483648" is not a valid System.Int32)"},
      {{"set", "Stage_01", "System.Boolean", "yes"}, R"("yes" is not a valid System.Boolean)"},
      {{"call"}, "call needs an OPERATION"},
      {{"call", "Save_Everything"}, R"(unknown operation "Save_Everything")"},
      {{"call", "load_mamenum"}, R"(unknown operation "load_mamenum")"},
      {{"call", "Save_UnLockFlag", "Stage_01"},
       "Save_UnLockFlag does not take 1 argument; usage: call Save_UnLockFlag NAME true|false"},
      {{"call", "Load_MameNum", "extra"}, "Load_MameNum does not take 1 argument; usage: call Load_MameNum"},
      {{"call", "MameFarmIsCultivation", "true", "false"},
       "MameFarmIsCultivation does not take 2 arguments; usage: call MameFarmIsCultivation or "
       "MameFarmIsCultivation true|false"},
      {{"call", "Save_UnLockFlag", "Stage_01", "yes"}, R"(Save_UnLockFlag: "yes" is not true or false)"},
      {{"call", "MameFarmIsCultivation", "1"}, R"(MameFarmIsCultivation: "1" is not true or false)"},
      {{"call", "IncrementMame", "lots"}, R"(IncrementMame: "lots" is not a 32-bit integer)"},
      {{"call", "IncrementMame", "99999999999"}, R"(IncrementMame: "99999999999" is not a 32-bit integer)"},
      {{"call", "Save_FriendLv", "Friend001", "1.5"}, R"(Save_FriendLv: "1.5" is not a 32-bit integer)"},
      {{"call", "Save_ClearRank", "Stage_01", "E"},
       R"(Save_ClearRank: "E" is not a rank (S, A, B, C, D or 0-4))"},
      {{"call", "Save_ClearRank", "Stage_01", "5"},
       R"(Save_ClearRank: "5" is not a rank (S, A, B, C, D or 0-4))"},
      {{"call", "Load_ClearRank", ""}, "Load_ClearRank: the NAME is empty"},
      {{"set", "", "System.Int32", "1"}, "set: the KEY is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    Start(kFile);
    Outcome r = Run(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    // Compares the whole of stderr, so a second line or a stray warning fails the case.
    EXPECT_EQ(r.err, "mamori save: " + c.error + "\n");
    EXPECT_EQ(SaveFile(), kFile);
    // No temporary file and no copy may appear beside the save file either.
    EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{"PlayerPrefs.txt"});
  }
}

// Rewriting drops what could not be parsed, here "broken", so the old bytes are first put aside.
// The copy's name is the time with its dashes and colons removed, and "--now" fixes it so that the
// test can look for it. The good entry is still used: 300 + 5 = 305.
TEST_F(SaveCommandTest, AWriteToADamagedFileKeepsACopyNamedByTheTime) {
  const char* damaged = "MameNum : 300 : System.Int32 ; broken";
  Start(damaged);
  Outcome r = Run({"--now", kNow, "call", "IncrementMame", "5"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("warning: kept a copy"), std::string::npos) << r.err;
  EXPECT_EQ(SaveFile(), "MameNum : 305 : System.Int32");
  EXPECT_EQ(ReadBytes(folder_.path() / "PlayerPrefs.txt.damaged-20261222T210500Z"), damaged);
}

// A save that cannot be read must not be taken for an empty one, or the next write would replace
// it with defaults. Commands that only read fail with 1 as well.
TEST_F(SaveCommandTest, AnUnreadableSaveFileIsNeverWrittenAndWritesExitWithOne) {
  Start(nullptr);
  fs::create_directory(file_);  // a folder where the file should be

  // Two messages are expected: the store reports the failed read, and the command then reports
  // that its own write did not happen.
  Outcome set = Run({"set", "MameNum", "System.Int32", "5"});
  EXPECT_EQ(set.code, 1);
  EXPECT_NE(set.err.find("error: cannot read " + file_.string()), std::string::npos) << set.err;
  EXPECT_NE(set.err.find("mamori save: could not write " + file_.string() + "\n"), std::string::npos) << set.err;

  // The operation still runs and prints the default 0, yet the exit code has to tell the caller
  // that this is not the saved value.
  Outcome call = Run({"call", "Load_MameNum"});
  EXPECT_EQ(call.code, 1);
  EXPECT_EQ(call.out, "0\n") << "runs on the defaults";

  // Saying "no such key" would be misleading here, because nothing is known about the keys.
  Outcome get = Run({"get", "MameNum"});
  EXPECT_EQ(get.code, 1);
  EXPECT_NE(get.err.find("mamori save: cannot read " + file_.string() + ": it is a folder\n"), std::string::npos)
      << get.err;
  EXPECT_EQ(get.err.find("no such key"), std::string::npos) << get.err;

  Outcome read = Run({"call", "MameFarmIsCultivation"});  // a read that stores nothing
  EXPECT_EQ(read.code, 1);
  EXPECT_NE(read.err.find("mamori save: cannot read"), std::string::npos) << read.err;

  // The obstacle itself must survive: neither replaced by a file nor filled with one.
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_TRUE(fs::is_empty(file_));
}

// One way to make the save unreadable. `make` sets it up in a folder that has just been emptied,
// and `says` is the part of the message that names the cause.
struct UnreadableCase {
  const char* name;
  std::function<void(const fs::path& folder, const fs::path& file)> make;
  // Used as an optional: only the first element is read, and it is joined to the test's folder.
  std::vector<std::string> dataDir;  // empty: the test's folder
  std::string says;
};

// As root, mode bits do not stop a read: the mode-000 case drops to "nobody"
// in a child process so that it means what it says.
int RunMaybeUnprivileged(bool unprivileged, const std::function<int()>& run) {
  if (!unprivileged || ::geteuid() != 0) return run();
  const pid_t child = ::fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The group goes first, because after setuid the process may no longer change it. _exit ends
    // the child here; returning would let it carry on with the rest of the tests. 100 marks a
    // failed change of user.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
    ::_exit(run());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // 101 stands for a child that did not exit normally, for instance one ended by a signal. Neither
  // 100 nor 101 can be mistaken for the 1 the caller expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// Covers dump and get for four causes. The FIFO matters most to a reader: a plain blocking open of
// one waits until a writer appears, so the command has to look at the file's type instead of just
// opening it.
TEST_F(SaveCommandTest, ASaveFileThatExistsButCannotBeReadIsAnErrorNotAnEmptyTable) {
  const std::vector<UnreadableCase> cases = {
      {"a folder in its place", [](const auto&, const fs::path& f) { fs::create_directory(f); }, {}, "it is a folder"},
      {"a FIFO in its place", [](const auto&, const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, {},
       "it is a FIFO, not a regular file"},
      {"mode 000",
       [](const fs::path& folder, const fs::path& f) {
         WriteBytes(f, "MameNum : 300 : System.Int32");
         fs::permissions(f, fs::perms::none);
         fs::permissions(folder, fs::perms::all);  // the unprivileged reader may enter
       },
       {}, "Permission denied"},
      {"--data-dir names a file",
       [](const fs::path& folder, const auto&) { WriteBytes(folder / "plain", "not a folder"); }, {"plain"},
       "is a file, not a folder"},
  };
  for (const auto& c : cases) {
    for (const std::vector<std::string>& command : {std::vector<std::string>{"dump"}, {"get", "MameNum"}}) {
      SCOPED_TRACE(std::string(c.name) + " | " + Joined(command));
      Start(nullptr);
      // An ASSERT inside the lambda leaves only the lambda; this wrapper turns its failure into
      // the end of the test.
      ASSERT_NO_FATAL_FAILURE(c.make(folder_.path(), file_));
      // Built by hand instead of through Run, which would put the test's own folder first and
      // could not point at the plain file.
      std::vector<std::string> args = {
          "--data-dir", (c.dataDir.empty() ? folder_.path() : folder_.path() / c.dataDir[0]).string()};
      args.insert(args.end(), command.begin(), command.end());
      const bool unprivileged = std::string(c.name) == "mode 000";
      const int code = RunMaybeUnprivileged(unprivileged, [&] {
        std::ostringstream out, err;
        const int status = RunSaveCommand(args, out, err);
        const bool named = err.str().find("mamori save: cannot read ") != std::string::npos &&
                           err.str().find(c.says) != std::string::npos;
        if (!unprivileged || ::geteuid() != 0) {
          EXPECT_EQ(out.str(), "");
          EXPECT_TRUE(named) << err.str();
        }
        // Folds the three conditions into one number, because that is all a child can hand back: 1
        // means the command failed as it should, 0 that something differed.
        return status == 1 && out.str().empty() && named ? 1 : 0;
      });
      EXPECT_EQ(code, 1);
      // Undoes the mode changes of the "mode 000" case before the next Start or the removal of the
      // folder. For the other cases it changes nothing that matters.
      fs::permissions(folder_.path(), fs::perms::owner_all);
      if (fs::is_regular_file(file_)) fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    }
  }
}

// The entry is well formed but of another type than the beans use. Its value counts, 5000 + 100 =
// 5100, and is stored as an Int32; because the type changes, the old file is kept under the same
// kind of name as a damaged one.
TEST_F(SaveCommandTest, BeansStoredAsA64BitIntegerAreAddedToAndTheOldFileIsKept) {
  const char* before = "MameNum : 5000 : System.Int64";
  Start(before);
  Outcome r = Run({"--now", kNow, "call", "IncrementMame", "100"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(SaveFile(), "MameNum : 5100 : System.Int32");
  EXPECT_EQ(ReadBytes(folder_.path() / "PlayerPrefs.txt.damaged-20261222T210500Z"), before);
  EXPECT_NE(r.err.find("warning: key \"MameNum\" holds a System.Int64"), std::string::npos) << r.err;
}

// A rename over a file needs write permission on the folder only, so the file's mode would not
// stop a replacement by itself. The command is expected to respect the mode anyway, and to leave
// both the bytes and the permissions alone.
TEST_F(SaveCommandTest, AWriteProtectedSaveFileIsLeftAloneAndTheWriteExitsWithOne) {
  const char* before = "MameNum : 300 : System.Int32";
  Start(before);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Outcome r = Run({"set", "MameNum", "System.Int32", "5"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("write-protected"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("mamori save: could not write " + file_.string() + "\n"), std::string::npos) << r.err;
  EXPECT_EQ(SaveFile(), before);
  EXPECT_EQ(fs::status(file_).permissions(),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{"PlayerPrefs.txt"});
}

// Runs share one process, so a table kept in a static variable would leak from one call to the
// next.
TEST_F(SaveCommandTest, RunsLeaveNoStateForTheNext) {
  // Two folders in a row: the second must not see the first's table.
  ASSERT_EQ(Run({"set", "MameNum", "System.Int32", "9"}).code, 0);
  test::TempFolder other;
  std::ostringstream out, err;
  EXPECT_EQ(RunSaveCommand({"--data-dir", other.path().string(), "dump"}, out, err), 0);
  EXPECT_EQ(out.str(), "{}\n");
  // Back to the first folder: the run on the other one must not have disturbed its file.
  EXPECT_EQ(Run({"get", "MameNum"}).out, "9\n");
}

}  // namespace
}  // namespace mamori
