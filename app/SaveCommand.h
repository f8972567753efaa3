#pragma once
// `mamori save`: dump, get, set and call the save operations on a data folder,
// for support and for tests. app/main.cpp hands it the words after "save".
#include <iosfwd>
#include <string>
#include <vector>

namespace mamori {

// mamori save [--data-dir DIR] [--now YYYY-MM-DDTHH:MM:SSZ] COMMAND
//   dump | get KEY | set KEY TYPE VALUE | call OPERATION [ARGS...]
// Exit status: 0 done; 1 no such key, or the file exists but could not be
// read, or it could not be written; 2 bad arguments (nothing was read or written).
int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mamori
