/*
 * Plays a chain of stages one after another in a single session, so that what one battle saves
 * carries over to the next, and prints a table of results. Arguments and the data folder are
 * checked first, then the chain is read from the content and a StagePlayer drives each stage in
 * turn, frame by frame, until it is done or fails. Rows gather in play order while Progress keeps
 * the person watching informed, and a stage that gets stuck ends the run. The save is flushed and
 * logged errors are reported before the table and the exit status are produced.
 */
#include "app/CampaignCommand.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <ostream>
#include <set>

#include "app/DataFolder.h"
#include "app/GameSession.h"
#include "app/LoggedErrors.h"
#include "app/NowOption.h"
#include "app/Options.h"
#include "app/StageChain.h"
#include "app/StagePlayer.h"
#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/ContentDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Quote.h"
#include "progress/PreferenceStore.h"
#include "progress/save.h"

namespace mamori {
namespace {

namespace fs = std::filesystem;

constexpr int kAllCleared = 0;
constexpr int kNotAllCleared = 1;
constexpr int kBadArguments = 2;
constexpr double kFixedStep = 1.0 / 60.0;
// A battle nobody wins or loses in this long is left (a "timeout" row).
constexpr double kMaxGameSeconds = 1800;
constexpr int kProgressEvery = 30;  // frames between two looks at the clock for the bar
constexpr double kRedrawSeconds = 0.1;
constexpr int kBarWidth = 24;

struct CampaignOptions {
  uint64_t seed = 1;
  std::string bot = "greedy";
  std::string dataDir;
  std::optional<DateTime> now;
};

Parsed<CampaignOptions> ParseCampaignOptions(const std::vector<std::string>& args) {
  CampaignOptions o;
  Parsed<std::vector<std::string>> words = ParseOptions(
      args, {option::Whole("--seed", "N", o.seed, uint64_t{0}, std::numeric_limits<uint64_t>::max()),
             option::OneOf("--bot", "NAME", o.bot, {"greedy", "casual", "none"}), option::Text("--data-dir", "DIR", o.dataDir),
             option::Now(o.now)});
  if (!words.ok()) return ParseError{words.error()};
  return o;
}

// Why a given folder cannot take a fresh campaign; empty when it can.
std::string RefuseDataDir(const fs::path& dir) {
  // The error-code overloads keep a bad path from throwing; a path that does not exist yet passes,
  // as the caller creates it.
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);
  if (fs::exists(status) && !fs::is_directory(status)) return "--data-dir " + Quote(dir.string()) + " is not a folder";
  // symlink_status does not follow the link, so even a dangling link under the save's name counts
  // as a save.
  if (fs::exists(fs::symlink_status(SaveFileIn(dir), ec)))
    return "--data-dir " + Quote(dir.string()) + " already holds a save (" + kSaveFileName +
           "); the campaign starts from a fresh save: give a new or empty folder, or none";
  return {};
}

struct Row {
  StageResult result;
  double wallSeconds = 0;
  bool stuck = false;
};

// Reports in two manners: a bar redrawn in place on a terminal, plain lines elsewhere. drawn_ is
// true while the bar's line is still open, so other text must end that line first.
class Progress {
 public:
  Progress(std::ostream& err, bool terminal, size_t total) : err_(err), terminal_(terminal), total_(total) {}

  // At most every kRedrawSeconds of wall time, unless `now`: the run is far faster than anyone reads.
  void Draw(size_t done, const std::string& stage, const std::string& doing, bool now = false) {
    if (!terminal_) return;
    const auto t = std::chrono::steady_clock::now();
    if (!now && drawn_ && std::chrono::duration<double>(t - lastDraw_).count() < kRedrawSeconds) return;
    lastDraw_ = t;
    // Integer division rounds down: 3 of 10 stages fill 3 * 24 / 10 = 7 cells. The cap keeps the
    // count of dashes from going below zero, which would wrap around to a huge size.
    const size_t filled = total_ ? std::min(done, total_) * kBarWidth / total_ : 0;
    // The carriage return goes back to the start of the line, and the escape sequence erases what
    // a longer earlier text left behind.
    err_ << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, '-') << "] " << done << '/' << total_
         << ' ' << stage << ' ' << doing << "\033[K" << std::flush;
    drawn_ = true;
  }
  // A secret stage comes with an unchanged done, since the total counts the chain's stages only.
  void StageDone(size_t done, const Row& row, bool secret) {
    const StageResult& r = row.result;
    std::string what = row.stuck ? "stuck" : r.result;
    if (r.rank) what += std::string(", rank ") + ClearRankLetter(*r.rank);
    char times[96];
    std::snprintf(times, sizeof times, " (%.1f game s, %.2f wall s)", r.gameSeconds, row.wallSeconds);
    if (terminal_) {
      Draw(done, r.stage, what, true);
      return;
    }
    err_ << "campaign: " << done << '/' << total_ << ' ' << r.stage << (secret ? " (secret)" : "") << ' ' << what
         << times << '\n';
  }
  // Anything else said on stderr goes on a line of its own.
  std::ostream& Note() {
    // Clearing drawn_ also lets the next Draw show a fresh bar at once, without waiting out the
    // redraw interval.
    if (drawn_) err_ << '\n';
    drawn_ = false;
    return err_ << "campaign: ";
  }
  void Finish() {
    if (drawn_) err_ << '\n';
    drawn_ = false;
  }

 private:
  std::ostream& err_;
  bool terminal_;
  size_t total_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point lastDraw_;
};

void PrintTable(std::ostream& out, const std::vector<Row>& rows) {
  size_t stageWidth = 5;
  for (const Row& r : rows) stageWidth = std::max(stageWidth, r.result.stage.size());
  char line[256];
  std::snprintf(line, sizeof line, "%-*s  %-8s  %-4s  %10s  %14s  %6s  %12s  %12s\n", static_cast<int>(stageWidth),
                "stage", "result", "rank", "lives lost", "break-throughs", "beans", "game seconds", "wall seconds");
  out << line;
  for (const Row& row : rows) {
    const StageResult& r = row.result;
    const std::string rank = r.rank ? std::string(1, ClearRankLetter(*r.rank)) : "-";
    std::snprintf(line, sizeof line, "%-*s  %-8s  %-4s  %10d  %14d  %6d  %12.1f  %12.2f\n",
                  static_cast<int>(stageWidth), r.stage.c_str(), row.stuck ? "stuck" : r.result.c_str(), rank.c_str(),
                  r.livesLost(), r.breakthrough, r.beans, r.gameSeconds, row.wallSeconds);
    out << line;
  }
}

std::string List(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s.empty() ? "none" : s;
}

}  // namespace

int RunCampaignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       bool errIsTerminal) {
  Parsed<CampaignOptions> parsed = ParseCampaignOptions(args);
  if (!parsed.ok()) {
    err << "mamori campaign: " << parsed.error() << '\n';
    return kBadArguments;
  }
  const CampaignOptions& options = parsed.value();
  if (!options.dataDir.empty()) {
    // Refused before create_directories and DataFolder get to the path, so a folder that already
    // holds a save is left as it was.
    if (std::string refused = RefuseDataDir(options.dataDir); !refused.empty()) {
      err << "mamori campaign: " << refused << '\n';
      return kBadArguments;
    }
    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    if (ec) {
      err << "mamori campaign: cannot make the data folder " << Quote(options.dataDir) << " (" << ec.message()
          << ")\n";
      return kNotAllCleared;
    }
  }
  DataFolder data(options.dataDir, "mamori-campaign");
  if (data.path().empty()) {
    err << "mamori campaign: " << data.error() << '\n';
    return kNotAllCleared;
  }

  const fs::path contentDir = FindContentDir();
  const StageChain chain = ReadStageChain(contentDir);
  if (!chain.error.empty()) {
    err << "mamori campaign: " << chain.error << '\n';
    return kNotAllCleared;
  }
  if (chain.stages.empty()) {
    err << "mamori campaign: no stage to play (" << chain.endNote << "; content searched: " << ContentDirSearched()
        << ")\n";
    return kNotAllCleared;
  }

  AudioSystem::SilentScope silent;
  GameSession session(
      {.engine = {.seed = options.seed, .logEcho = false}, .dataDir = data.path(), .now = options.now});
  Engine& engine = session.engine();
  engine.scenes().LoadNow(kFirstScene);

  Progress progress(err, errIsTerminal, chain.stages.size());
  if (!chain.endNote.empty()) progress.Note() << "the stages end at " << chain.stages.back().name << ": " << chain.endNote << '\n';
  std::vector<Row> rows;
  std::set<std::string> played;
  bool stuck = false;
  size_t mainDone = 0;

  // Plays one stage to the scene after it; false when the run is stuck.
  // `secretOf`: the secret stage this one's clear may unlock, read before the
  // run opens any stage itself.
  std::set<std::string> reachedSecrets;
  auto play = [&](const std::string& stage, bool secret, const std::string& unlockAfterLoss,
                  const std::string& secretOf) {
    played.insert(stage);
    // A secret that is already open cannot be counted as won by this stage; an empty secretOf
    // means there is none to watch.
    const bool secretBefore = !secretOf.empty() && save::Load_UnLockFlag(secretOf);
    const auto wallStart = std::chrono::steady_clock::now();
    StagePlayer player(engine, stage, options.bot, kMaxGameSeconds, options.seed);
    Row row;
    for (int frame = 1;; ++frame) {
      player.Feed();
      engine.Tick(kFixedStep);
      const StagePlayer::Event event = player.After();
      // This look at the secret's flag comes before the forced unlock below, so when both names
      // are the same stage, the run's own opening is not taken for the reward of a clear.
      if (event == StagePlayer::Event::BattleEnded && !secretBefore && !secretOf.empty() &&
          save::Load_UnLockFlag(secretOf))
        reachedSecrets.insert(secretOf);
      if (event == StagePlayer::Event::BattleEnded && !player.result().cleared() && !unlockAfterLoss.empty() &&
          !save::Load_UnLockFlag(unlockAfterLoss)) {
        // Every stage is tried: the one a loss left locked is opened for the run.
        save::Save_UnLockFlag(unlockAfterLoss, true);
      }
      if (event == StagePlayer::Event::Done) break;
      if (event == StagePlayer::Event::Failed) {
        row.stuck = true;
        break;
      }
      // Thirty frames are half a second at the fixed step; Draw still applies its own wall-clock
      // limit on top.
      if (frame % kProgressEvery == 0) progress.Draw(mainDone, stage, player.Doing());
    }
    row.result = player.result();
    row.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // A secret stage leaves the count alone; if it is in the chain as well, the outer loop counts
    // it when it gets there.
    if (!secret) ++mainDone;
    progress.StageDone(mainDone, row, secret);
    if (row.stuck) progress.Note() << player.failure() << '\n';
    rows.push_back(row);
    return !row.stuck;
  };

  for (size_t i = 0; i < chain.stages.size() && !stuck; ++i) {
    const ChainStage& stage = chain.stages[i];
    if (played.count(stage.name)) {
      ++mainDone;  // already played as another stage's secret
      continue;
    }
    // The last stage has no successor, and the empty name tells play to unlock nothing after a
    // loss.
    const std::string next = i + 1 < chain.stages.size() ? chain.stages[i + 1].name : std::string();
    stuck = !play(stage.name, false, next, stage.secret);
    // The secret goes ahead of the rest of the chain if this stage's battle opened it, it exists
    // and it has not been played. Its own loss unlocks nothing and no further secret is watched,
    // hence the two empty names.
    if (!stuck && stage.secretExists && !played.count(stage.secret) && reachedSecrets.count(stage.secret))
      stuck = !play(stage.secret, true, {}, {});
  }
  progress.Finish();
  engine.world().DestroyAll();
  // The results are the save's: a folder that cannot take them is a failed run.
  PreferenceStore& store = PreferenceStore::Instance();
  // Flushed explicitly while the folder still exists and a failure can still change the exit
  // status.
  const bool saved = store.Flush() != FlushResult::Failed;
  if (!saved) err << "mamori campaign: the results could not be saved to " << store.FilePath().string() << '\n';
  const int errors = ReportLoggedErrors(engine.log(), err, "campaign", false);

  PrintTable(out, rows);
  std::vector<std::string> reached;
  const std::vector<std::string> secrets = chain.SecretStages();
  // Walks the chain's list rather than the set, which keeps the chain's order instead of an
  // alphabetical one.
  for (const std::string& s : secrets)
    if (reachedSecrets.count(s)) reached.push_back(s);
  out << "secret stages reached: " << List(reached) << " (of " << List(secrets) << ")\n";

  // A stuck stage or an empty list of rows counts as not cleared, so a run that played nothing
  // cannot pass.
  bool allCleared = !stuck && !rows.empty();
  for (const Row& r : rows) allCleared = allCleared && r.result.cleared();
  return allCleared && saved && errors == 0 ? kAllCleared : kNotAllCleared;
}

}  // namespace mamori
