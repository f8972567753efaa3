/*
 * Keeps the usage text of the subcommands in one table and decides whether a command line asks for
 * it. One command's help joins its synopsis and details, while the full list takes the synopses
 * alone. The help test never consults the table, so a caller must check for an empty usage text to
 * recognise an unknown command, as main does.
 */
#include "app/Usage.h"

#include <array>
#include <utility>

namespace mamori {
namespace {

// The views point at string literals, so nothing is owned. A synopsis must end in a newline,
// because AllUsage joins them without adding one.
struct CommandText {
  std::string_view name;
  std::string_view synopsis;  // starts "usage: mamori NAME"
  std::string_view details;   // what --help adds
};

constexpr std::array<CommandText, 5> kCommands{{
    {"play",
     "usage: mamori play [--data-dir DIR] [--frames N] [--headless] [--taps SCRIPT | --taps-file FILE]\n"
     "                   [--record FILE] [--screenshot FILE.png] [--seed N] [--debug] [--verbose]\n"
     "                   [--bot greedy|casual] [--now YYYY-MM-DDTHH:MM:SSZ]\n",
     "  In a window where there is a display, with a new seed each launch unless --seed N is given.\n"
     "  Headless with --headless, --taps or --taps-file; the seed is --seed, else the recording's, else 1.\n"
     "  With no display the --bot (greedy unless given) plays the next stage. --verbose echoes every\n"
     "  log line, not only warnings and errors.\n"},
    {"save", "usage: mamori save [--data-dir DIR] [--now YYYY-MM-DDTHH:MM:SSZ] COMMAND\n",
     "  dump                      every entry as JSON\n"
     "  get KEY                   the value's text form\n"
     "  set KEY TYPE VALUE        TYPE: System.String System.Int32 System.Boolean System.Single System.Int64\n"
     "  call OPERATION [ARGS...]  one save operation, e.g. call Save_UnLockFlag Stage_01 true\n"},
    {"autoplay",
     "usage: mamori autoplay --stage NAME [--seed N] [--bot none|greedy|casual] [--speed 1|2] [--max-seconds S]\n"
     "                       [--data-dir DIR] [--now YYYY-MM-DDTHH:MM:SSZ]\n",
     "  Plays one stage headless and prints its result as one JSON line.\n"},
    {"screenshot",
     "usage: mamori screenshot --scene NAME --out FILE.png [--frames N] [--size WxH] [--data-dir DIR] [--debug]\n"
     "                         [--now YYYY-MM-DDTHH:MM:SSZ]\n",
     "  --debug offers the debug tools' scene and the title's entry to it.\n"},
    {"campaign",
     "usage: mamori campaign [--seed N] [--bot greedy|casual|none] [--data-dir DIR] [--now YYYY-MM-DDTHH:MM:SSZ]\n",
     "  Plays every stage in order from a fresh save and prints a table of the results.\n"},
}};

bool IsHelpWord(std::string_view word) { return word == "--help" || word == "-h"; }

}  // namespace

std::string CommandUsage(std::string_view command) {
  for (const CommandText& c : kCommands)
    if (c.name == command) return std::string(c.synopsis) + std::string(c.details);
  return {};
}

std::string AllUsage() {
  std::string text;
  for (const CommandText& c : kCommands) {
    std::string synopsis(c.synopsis);
    // Six spaces replace the six characters of "usage:", so "mamori" stays in its column and the
    // continuation lines still align.
    if (!text.empty()) synopsis.replace(0, 6, "      ");  // one "usage:" heads the list
    text += synopsis;
  }
  return text + "       mamori COMMAND --help   one command's usage in full\n";
}

// Outside save, a help word counts even in a value's place: play --record --help is true. For
// save, set KEY System.String --help is false, because the scan ends at "set".
bool AsksForHelp(std::string_view command, const std::vector<std::string>& args) {
  bool skipValue = false;
  for (const std::string& a : args) {
    if (!skipValue && IsHelpWord(a)) return true;
    if (command != "save") continue;
    // save's operation and its values start at the first word that is neither
    // an option nor an option's value; they may be any text.
    if (a == "--data-dir" || a == "--now") {
      skipValue = true;
      continue;
    }
    // Clears the flag while testing it, so just one word after the option is passed over.
    if (std::exchange(skipValue, false)) continue;
    // The first plain word decides: save help is true, save get help is false. An empty word also
    // ends the scan, while other dashed words are passed over.
    if (a.empty() || a[0] != '-') return a == "help";
  }
  return false;
}

}  // namespace mamori
