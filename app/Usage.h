#pragma once
// The usage text of each `mamori` subcommand, and whether a command line asks
// for it (`mamori play --help`): asked for, it goes to stdout with status 0.
#include <string>
#include <string_view>
#include <vector>

namespace mamori {

// "usage: mamori play ..." for a known command; empty for any other word.
std::string CommandUsage(std::string_view command);
// Every command's usage, for `mamori --help` and an unknown command.
std::string AllUsage();
// `--help` or `-h` among the options: anywhere for most commands, before the
// operation's words for `save` (whose values may be any text).
bool AsksForHelp(std::string_view command, const std::vector<std::string>& args);

}  // namespace mamori
