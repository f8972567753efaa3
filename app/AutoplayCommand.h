#pragma once
// `mamori autoplay`: plays one stage headless at a fixed step and prints the
// outcome as one JSON line, for tests, balance checks and replays.
#include <iosfwd>
#include <string>
#include <vector>

namespace mamori {

// mamori autoplay --stage NAME [--seed N] [--bot none|greedy] [--speed 1|2]
//                 [--max-seconds S] [--data-dir DIR]
// Progress goes to `err`; the last line on `out` is
// {"stage":..,"result":"clear"|"gameover"|"timeout","rank":"S".."D"|null,"life":N,
//  "breakthrough":N,"beans":N,"game_seconds":F,"frames":N,"hash":".."}
// Exit status: 0 the stage ran to an end (any result), 1 it could not run or
// logged an error (printed after the line, the first first), 2 bad arguments.
int RunAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mamori
