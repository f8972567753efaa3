// mamori: the game and its tools.
//   mamori play [--data-dir DIR] [--frames N] [--headless] [--taps SCRIPT | --taps-file FILE] [--record FILE] [--debug]
//               [--screenshot FILE] [--now TIME]
//   mamori save [--data-dir DIR] [--now TIME] COMMAND ...
//   mamori autoplay --stage NAME [--seed N] [--bot none] [--speed 1|2] [--max-seconds S] [--data-dir DIR] [--now TIME]
//   mamori screenshot --scene NAME --out FILE.png [--frames N] [--size WxH] [--data-dir DIR] [--now TIME]
//   mamori campaign [--seed N] [--bot greedy|none] [--data-dir DIR] [--now TIME]
// --now YYYY-MM-DDTHH:MM:SSZ: the UTC clock starts there and moves 1/60 s a frame.
#include <cstdio>
#include <exception>
#include <unistd.h>
#include <iostream>
#include <string>
#include <vector>

#include "app/AutoplayCommand.h"
#include "app/CampaignCommand.h"
#include "app/PlayCommand.h"
#include "app/SaveCommand.h"
#include "app/ScreenshotCommand.h"
#include "platform/core/Quote.h"

namespace {
void Usage() {
  std::fprintf(stderr,
               "usage: mamori play [--data-dir DIR] [--frames N] [--headless] [--taps SCRIPT | --taps-file FILE]\n"
               "                   [--record FILE] [--screenshot FILE] [--debug] [--now YYYY-MM-DDTHH:MM:SSZ]\n"
               "       mamori save [--data-dir DIR] [--now YYYY-MM-DDTHH:MM:SSZ] dump|get|set|call ...\n"
               "       mamori autoplay --stage NAME [--seed N] [--bot none] [--speed 1|2] [--max-seconds S]\n"
               "                       [--data-dir DIR] [--now YYYY-MM-DDTHH:MM:SSZ]\n"
               "       mamori screenshot --scene NAME --out FILE.png [--frames N] [--size WxH] [--data-dir DIR]\n"
               "                         [--now YYYY-MM-DDTHH:MM:SSZ]\n"
               "       mamori campaign [--seed N] [--bot greedy|none] [--data-dir DIR] [--now YYYY-MM-DDTHH:MM:SSZ]\n");
}

int Run(const std::string& command, const std::vector<std::string>& args) {
  if (command == "play") return mamori::RunPlayCommand(args, std::cout, std::cerr);
  if (command == "save") return mamori::RunSaveCommand(args, std::cout, std::cerr);
  if (command == "autoplay") return mamori::RunAutoplayCommand(args, std::cout, std::cerr);
  if (command == "screenshot") return mamori::RunScreenshotCommand(args, std::cout, std::cerr);
  if (command == "campaign") return mamori::RunCampaignCommand(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
  if (command == "-h" || command == "--help" || command == "help") {
    Usage();
    return 0;
  }
  std::fprintf(stderr, "mamori: unknown command %s\n", mamori::Quote(command).c_str());
  Usage();
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string command = args.empty() ? "play" : args.front();
  if (!args.empty()) args.erase(args.begin());
  // A fault no command caught is still one line and a failure, not an abort.
  try {
    return Run(command, args);
  } catch (const std::exception& e) {
    std::cerr << "mamori " << command << ": " << e.what() << '\n';
    return 1;
  }
}
