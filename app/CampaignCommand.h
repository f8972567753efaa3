#pragma once
// `mamori campaign`: plays every stage in order from a fresh save, headless,
// through the scenes a player passes, and prints a table of the results.
#include <iosfwd>
#include <string>
#include <vector>

namespace mamori {

// mamori campaign [--seed N] [--bot greedy|none] [--data-dir DIR]
// The stages follow each stage's m_unlockStageName from "Stage_01"; a secret
// stage is played right after the stage whose clear unlocked it. The save
// starts empty: in DIR (which must hold no save yet) or in a temporary folder
// removed at the end. Progress goes to `err`, redrawn in place when
// `errIsTerminal`, else one line per stage; `out` gets the table and the
// secret stages reached.
// Exit status: 0 every stage played was cleared, 1 one was not (or the run
// could not go on, logged an error, or could not save its results; the
// errors are printed, the first first), 2 bad arguments.
int RunCampaignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       bool errIsTerminal = false);

}  // namespace mamori
