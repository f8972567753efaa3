#pragma once
// `mamori play`: opens the game. Until the window backend exists it runs
// headless: a fixed number of frames at a fixed step, reporting scene changes.
#include <iosfwd>
#include <string>
#include <vector>

namespace mamori {

// mamori play [--data-dir DIR] [--frames N] [--headless]
// Exit status: 0 done, 2 bad arguments.
int RunPlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mamori
