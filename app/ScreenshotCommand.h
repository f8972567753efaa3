#pragma once
// `mamori screenshot`: builds one scene headless, runs it a few frames at the
// fixed step and saves the picture as PNG. app/main.cpp hands it its words.
#include <iosfwd>
#include <string>
#include <vector>

namespace mamori {

// mamori screenshot --scene NAME --out FILE.png [--frames N] [--size WxH] [--data-dir DIR] [--debug]
// Exit status: 0 saved; 1 the picture could not be made or written;
// 2 bad arguments (unknown option or scene, bad size or count).
int RunScreenshotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mamori
