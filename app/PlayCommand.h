#pragma once
// `mamori play`: opens the game in a window where there is a display; with
// scripted taps runs headless at the same fixed step; where there is no
// display lets the greedy bot play the next stage. All report scene changes.
#include <iosfwd>
#include <string>
#include <vector>

namespace mamori {

// mamori play [--data-dir DIR] [--frames N] [--headless] [--taps SCRIPT | --taps-file FILE]
//             [--record FILE] [--screenshot FILE.png] [--seed N] [--debug] [--verbose]
// --headless, --taps or --taps-file: headless, the scripted taps (see
// TapScript) fed into the pointer, for the script's recorded frames or
// --frames; --screenshot saves the last frame.
// No display (and none of those): the greedy bot plays the first unlocked,
// uncleared stage from the title on and the clear panel or the game-over
// screen is saved (--screenshot, else screenshots/<stage>-<result>.png in the data folder).
// --debug offers the debug tools in any build.
// In the window --frames stops after that many frames; closing it ends sooner.
// --record writes the session's taps as a tap script that --taps-file replays.
// The window draws a new seed each launch; headless runs take --seed, else the
// recording's ("seed N"), else 1. --verbose echoes the log's plain lines too.
// Every run ends with its seed and the hash of its frames ("mamori play: hash ...").
// Exit status: 0 done, 1 a picture or the recording could not be saved (or
// the bot was stuck, or an error was logged), 2 bad arguments; in a browser
// page kRunsInPage: the game goes on in the page's frame loop after the call.
inline constexpr int kRunsInPage = -1;
int RunPlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mamori
