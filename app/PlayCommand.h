#pragma once
// `mamori play`: opens the game in a window where there is a display, else
// (or with --headless) runs a fixed number of frames at a fixed step; both report scene changes.
#include <iosfwd>
#include <string>
#include <vector>

namespace mamori {

// mamori play [--data-dir DIR] [--frames N] [--headless] [--taps SCRIPT] [--screenshot FILE.png] [--debug]
// Headless runs feed the scripted taps (see TapScript) into the pointer and
// can save their last frame. --debug offers the debug tools in any build.
// In the window --frames stops after that many frames; closing it ends sooner.
// Exit status: 0 done, 1 the picture could not be saved, 2 bad arguments.
int RunPlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mamori
