/*
 * Runs one `mamori save` call against the preference store: dump it, read or set a key, or call
 * one of the game's own save functions by name. The words are first turned into a checked Request,
 * so a bad command line ends with status 2 before the store is bound. A StoreSession then binds
 * the store to the save file in the resolved data folder and must live until the last use of the
 * store. Reading commands refuse a file that failed to load, while `set` and `call` change the
 * store and then flush it. Results go to `out`, messages and log lines to `err`, so a dump can be
 * piped as plain JSON.
 */
#include "app/SaveCommand.h"

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/NowOption.h"
#include "app/Options.h"
#include "app/Usage.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Quote.h"
#include "game/ClearRank.h"
#include "progress/PreferenceStore.h"
#include "progress/PrefsFormat.h"
#include "progress/save.h"
#include "progress/StoreBinding.h"

namespace mamori {
namespace {

// Exit statuses. 2 is given only for words that do not parse; an unreadable file, a missing key
// and a failed write all give 1.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

// ---- arguments of `call` -------------------------------------------------

enum class ArgKind { Name, Bool, Int, Rank };

// One parsed word of `call`. `text` holds the word as typed whatever its kind; of the other fields
// only the one that matches the kind is filled, the rest keep these defaults.
struct Arg {
  std::string text;
  bool boolean = false;
  int32_t integer = 0;
  ClearRank rank = ClearRank::D;
};

// The placeholder for a kind in usage texts; Signature joins these.
std::string_view KindWord(ArgKind kind) {
  switch (kind) {
    case ArgKind::Name: return "NAME";
    case ArgKind::Bool: return "true|false";
    case ArgKind::Int: return "INT";
    case ArgKind::Rank: return "S|A|B|C|D|0-4";
  }
  // Reached only by a value outside the enum; the switch names every kind.
  return "?";
}

// Returns an error text, empty when the word fits its kind.
std::string ParseArg(ArgKind kind, const std::string& word, Arg& arg) {
  arg.text = word;
  switch (kind) {
    case ArgKind::Name:
      // Every stage and friend key has a name; an empty one would write "" or "_rank".
      return word.empty() ? "the NAME is empty" : std::string();
    case ArgKind::Bool:
      // Read with the same parser as the VALUE of `set`, so both commands accept the same
      // spellings.
      if (auto v = ParseValueText(PrefType::Boolean, word)) {
        arg.boolean = std::get<bool>(*v);
        return {};
      }
      return Quote(word) + " is not true or false";
    case ArgKind::Int:
      if (auto v = ParseValueText(PrefType::Int32, word)) {
        arg.integer = std::get<int32_t>(*v);
        return {};
      }
      return Quote(word) + " is not a 32-bit integer";
    case ArgKind::Rank: {
      // The letter is tried first and the number only when that fails, so `S` never reaches the
      // integer parser and `3` gets there because it is no rank letter.
      std::optional<ClearRank> rank = ClearRankFromLetter(word);
      if (!rank)
        if (auto v = ParseValueText(PrefType::Int32, word)) rank = ClearRankFromValue(std::get<int32_t>(*v));
      if (!rank) return Quote(word) + " is not a rank (S, A, B, C, D or 0-4)";
      arg.rank = *rank;
      return {};
    }
  }
  return "bad argument";
}

std::string BoolWord(bool value) { return value ? "true" : "false"; }

// One row of the `call` table. A row is picked by name and number of arguments together, so a name
// may appear more than once. `run` indexes its vector without a check and relies on ParseCommand
// having filled exactly `args.size()` entries.
struct Operation {
  std::string_view name;
  std::vector<ArgKind> args;
  // The printed result, if the operation has one.
  std::function<std::optional<std::string>(const std::vector<Arg>&)> run;
};

using Printed = std::optional<std::string>;  // what an operation prints, if anything

// Built at the first call and kept for the program's life, which lets a Request hold a plain
// pointer to a row. The two MameFarmIsCultivation rows differ in their argument count: with none
// it prints the state, with one it sets it.
const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations = {
      {"Save_UnLockFlag", {ArgKind::Name, ArgKind::Bool},
       [](const auto& a) -> Printed { save::Save_UnLockFlag(a[0].text, a[1].boolean); return {}; }},
      {"Save_ClearFlag", {ArgKind::Name, ArgKind::Bool},
       [](const auto& a) -> Printed { save::Save_ClearFlag(a[0].text, a[1].boolean); return {}; }},
      {"Save_ClearRank", {ArgKind::Name, ArgKind::Rank},
       [](const auto& a) -> Printed { save::Save_ClearRank(a[0].text, a[1].rank); return {}; }},
      {"Load_UnLockFlag", {ArgKind::Name},
       [](const auto& a) -> Printed { return BoolWord(save::Load_UnLockFlag(a[0].text)); }},
      {"Load_ClearFlag", {ArgKind::Name},
       [](const auto& a) -> Printed { return BoolWord(save::Load_ClearFlag(a[0].text)); }},
      {"Load_ClearRank", {ArgKind::Name},
       [](const auto& a) -> Printed { return std::string(1, ClearRankLetter(save::Load_ClearRank(a[0].text))); }},
      {"Save_FriendLv", {ArgKind::Name, ArgKind::Int},
       [](const auto& a) -> Printed { save::Save_FriendLv(a[0].text, a[1].integer); return {}; }},
      {"Load_FriendLv", {ArgKind::Name},
       [](const auto& a) -> Printed { return std::to_string(save::Load_FriendLv(a[0].text)); }},
      {"IncrementMame", {ArgKind::Int},
       [](const auto& a) -> Printed { save::IncrementMame(a[0].integer); return {}; }},
      {"Load_MameNum", {}, [](const auto&) -> Printed { return std::to_string(save::Load_MameNum()); }},
      {"Save_MameFarmStartTime", {}, [](const auto&) -> Printed { save::Save_MameFarmStartTime(); return {}; }},
      {"Get_MameFarmStartTime", {},
       [](const auto&) -> Printed { return std::to_string(save::Get_MameFarmStartTime().ToBinary()); }},
      {"MameFarmIsCultivation", {}, [](const auto&) -> Printed { return BoolWord(save::MameFarmIsCultivation()); }},
      {"MameFarmIsCultivation", {ArgKind::Bool},
       [](const auto& a) -> Printed { save::MameFarmIsCultivation(a[0].boolean); return {}; }},
      {"Save_AllClear", {}, [](const auto&) -> Printed { save::Save_AllClear(); return {}; }},
      {"Load_AllClear", {}, [](const auto&) -> Printed { return BoolWord(save::Load_AllClear()); }},
      {"DeleteAllSave", {}, [](const auto&) -> Printed { save::DeleteAllSave(); return {}; }},
      // The flush that follows every call is the store's flush; nothing more to do here.
      {"Flush", {}, [](const auto&) -> Printed { return {}; }},
  };
  return operations;
}

// For example Save_FriendLv gives "Save_FriendLv NAME INT".
std::string Signature(const Operation& op) {
  std::string s(op.name);
  for (ArgKind kind : op.args) {
    s += ' ';
    s += KindWord(kind);
  }
  return s;
}

// ---- dump --------------------------------------------------------------------

std::string JsonString(const std::string& text) {
  // Bytes that are not UTF-8 become U+FFFD rather than stopping the dump.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The value alone, as JSON. A float that is not finite becomes null, and the type that Dump writes
// beside it still tells that it was a Single.
std::string JsonValue(const PrefValue& value) {
  switch (TypeOf(value)) {
    case PrefType::String: return JsonString(std::get<std::string>(value));
    case PrefType::Int32: return std::to_string(std::get<int32_t>(value));
    case PrefType::Boolean: return BoolWord(std::get<bool>(value));
    case PrefType::Single: {
      // JSON has no infinity or NaN.
      return std::isfinite(std::get<float>(value)) ? ValueText(value) : "null";
    }
    case PrefType::Int64: return std::to_string(std::get<int64_t>(value));
  }
  return "null";
}

// Writes the whole table as one line of JSON, in the table's own order; an empty table gives "{}".
void Dump(const PrefsTable& table, std::ostream& out) {
  out << '{';
  bool first = true;
  for (const auto& [key, value] : table) {
    // The comma goes before every entry but the first, since JSON allows none after the last.
    if (!first) out << ", ";
    first = false;
    out << JsonString(key) << ": {\"type\": \"" << TypeTag(TypeOf(value)) << "\", \"value\": " << JsonValue(value)
        << '}';
  }
  out << "}\n";
}

// ---- the command ---------------------------------------------------------------

struct Request {
  std::string dataDir;
  std::optional<DateTime> now;
  std::string command;
  std::vector<std::string> words;  // after the command
  // Checked before the store is touched.
  PrefType setType = PrefType::String;
  // Filled only for `set`, and moved out when the store takes it.
  std::optional<PrefValue> setValue;
  // Points into the static table of Operations(), so it stays good when the Request is moved. Not
  // null once a `call` has parsed.
  const Operation* operation = nullptr;
  // One for each entry of `operation->args`, in the same order.
  std::vector<Arg> callArgs;
};

// The command and its words, after the options; returns an error text, empty when they are good.
std::string ParseCommand(const std::vector<std::string>& args, Request& request) {
  if (args.empty()) return "no command (dump, get, set or call)";
  request.command = args[0];
  request.words.assign(args.begin() + 1, args.end());
  const auto& w = request.words;

  if (request.command == "dump") {
    if (!w.empty()) return "dump takes no arguments";
  } else if (request.command == "get") {
    if (w.size() != 1) return "get takes one KEY";
    if (w[0].empty()) return "get: the KEY is empty";
  } else if (request.command == "set") {
    if (w.size() != 3) return "set takes KEY TYPE VALUE";
    // No save entry has an empty key, and the game could never read one back by name.
    if (w[0].empty()) return "set: the KEY is empty";
    auto type = ParseTypeTag(w[1]);
    if (!type)
      return "unknown type " + Quote(w[1]) +
             " (System.String, System.Int32, System.Boolean, System.Single or System.Int64)";
    request.setType = *type;
    request.setValue = ParseValueText(*type, w[2]);
    if (!request.setValue) return Quote(w[2]) + " is not a valid " + w[1];
  } else if (request.command == "call") {
    if (w.empty()) return "call needs an OPERATION";
    const std::string& name = w[0];
    // The operation's name is itself one of the words, so `call Load_FriendLv x` has two words and
    // one argument.
    const size_t given = w.size() - 1;
    std::string expected;
    for (const Operation& op : Operations()) {
      if (op.name != name) continue;
      if (op.args.size() == given) {
        request.operation = &op;
        break;
      }
      // Gathers the forms of this name that did not fit. For `call MameFarmIsCultivation true` the
      // row without arguments lands here, then the next row matches and the text goes unused; with
      // two arguments both forms are listed, joined by " or ".
      expected += (expected.empty() ? "" : " or ") + Signature(op);
    }
    if (!request.operation) {
      // Each row of that name adds its signature, so an empty text means that no row has the name.
      if (expected.empty()) return "unknown operation " + Quote(name);
      return name + " does not take " + std::to_string(given) + " argument" + (given == 1 ? "" : "s") +
             "; usage: call " + expected;
    }
    // Sized first so that ParseArg can fill each entry in place; word k + 1 belongs to argument k.
    request.callArgs.resize(given);
    for (size_t k = 0; k < given; ++k) {
      std::string error = ParseArg(request.operation->args[k], w[k + 1], request.callArgs[k]);
      if (!error.empty()) return name + ": " + error;
    }
  } else {
    return "unknown command " + Quote(request.command) + " (dump, get, set or call)";
  }
  return {};
}

// Checks every word before the store is touched.
Parsed<Request> ParseRequest(const std::vector<std::string>& args) {
  Request request;
  Parsed<std::vector<std::string>> words = ParseOptions(
      args,
      {option::Text("--data-dir", "DIR", request.dataDir),
       option::Now(request.now)},
      Positional::AfterOptions);
  if (!words.ok()) return ParseError{words.error()};
  if (std::string error = ParseCommand(words.value(), request); !error.empty()) return ParseError{error};
  return request;
}

// Binds the store for one run and, whatever happens, reports its log and
// unbinds, so that no pointer to this run's log or clock outlives it.
class StoreSession {
 public:
  StoreSession(const Request& request, std::ostream& err) : err_(err) {
    // ReportLog prints the entries itself, with their level in front; an echo would show them
    // twice.
    log_.SetEcho(false);
    // Set before the binding is made, so that the store never sees another time than the one asked
    // for.
    if (request.now) clock_.Set(*request.now);
    auto dir = ResolveDataDir(DataDirSourcesFromEnvironment(request.dataDir));
    binding_.emplace(SaveFileIn(dir), &log_, &clock_);
  }
  // The body runs before the members are destroyed, so the remaining lines are printed on every
  // way out while the store is still bound.
  ~StoreSession() { ReportLog(); }
  // Log lines first, so that an error that follows reads after its causes.
  void ReportLog() {
    const auto& entries = log_.Entries();
    // `reported_` carries over between calls: after an early report of three entries, the
    // destructor goes on with the fourth and repeats nothing.
    for (; reported_ < entries.size(); ++reported_) {
      const LogEntry& e = entries[reported_];
      err_ << (e.level == LogLevel::Error ? "error: " : e.level == LogLevel::Warning ? "warning: " : "") << e.text
           << '\n';
    }
  }

 private:
  std::ostream& err_;
  Log log_;
  Clock clock_;
  size_t reported_ = 0;
  std::optional<StoreBinding> binding_;  // last member: unbound before the log and clock go
};

// A save file that exists but could not be read is a failure, not an empty table.
bool ReportUnreadable(PreferenceStore& store, std::ostream& err, StoreSession& session) {
  // Tells whether the load failed, and explains it on `err` if so; the caller turns true into
  // status 1.
  if (store.LoadError().empty()) return false;
  session.ReportLog();
  err << "mamori save: cannot read " << store.FilePath().string() << ": " << store.LoadError() << '\n';
  return true;
}

int FlushOrReport(PreferenceStore& store, std::ostream& err, StoreSession& session) {
  // A flush that did not fail is not enough for status 0: if the file could not be read, the run
  // still counts as failed.
  if (store.Flush() != FlushResult::Failed) return ReportUnreadable(store, err, session) ? kFailed : kOk;
  session.ReportLog();
  err << "mamori save: could not write " << store.FilePath().string() << '\n';
  return kFailed;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Answered before any parsing or binding, and only when it is the sole word.
  if (args.size() == 1 && (args[0] == "help" || args[0] == "--help" || args[0] == "-h")) {
    out << CommandUsage("save");
    return kOk;
  }
  Parsed<Request> parsed = ParseRequest(args);
  if (!parsed.ok()) {
    err << "mamori save: " << parsed.error() << '\n';
    return kBadArguments;
  }
  Request& request = parsed.value();

  // Must come before the first use of the store, which is a shared instance and works on what this
  // session binds.
  StoreSession session(request, err);
  PreferenceStore& store = PreferenceStore::Instance();

  if (request.command == "dump") {
    // Checked before anything is printed, so a failed dump leaves `out` empty instead of showing a
    // table without entries.
    if (ReportUnreadable(store, err, session)) return kFailed;
    Dump(store.Entries(), out);
    return kOk;
  }
  if (request.command == "get") {
    if (ReportUnreadable(store, err, session)) return kFailed;
    // Null when the key is absent, which is a failure here and not an empty line.
    const PrefValue* value = store.Find(request.words[0]);
    if (!value) {
      session.ReportLog();
      err << "mamori save: no such key " << Quote(request.words[0]) << '\n';
      return kFailed;
    }
    out << ValueText(*value) << '\n';
    return kOk;
  }
  if (request.command == "set") {
    // ParseCommand has made sure that `setValue` is filled for this command.
    store.Set(request.words[0], std::move(*request.setValue));
    return FlushOrReport(store, err, session);
  }
  // call
  if (Printed printed = request.operation->run(request.callArgs)) out << *printed << '\n';
  // Flushed after every operation, also those that only read. The result is already printed by
  // then, so a run can show its answer and still end with status 1.
  return FlushOrReport(store, err, session);
}

}  // namespace mamori
