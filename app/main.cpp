// mamori: the game and its tools.
// `mamori COMMAND --help` prints one command's usage (app/Usage.cpp).
#include <cstdio>
#include <exception>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <iostream>
#include <string>
#include <vector>

#include "app/AutoplayCommand.h"
#include "app/CampaignCommand.h"
#include "app/PlayCommand.h"
#include "app/SaveCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/Usage.h"
#include "platform/core/Quote.h"

namespace {
int Run(const std::string& command, const std::vector<std::string>& args) {
  // Asked for, help is the answer: on stdout, and a success.
  if (command == "-h" || command == "--help" || command == "help") {
    std::cout << mamori::AllUsage();
    return 0;
  }
  if (mamori::AsksForHelp(command, args) && !mamori::CommandUsage(command).empty()) {
    std::cout << mamori::CommandUsage(command);
    return 0;
  }
  if (command == "play") return mamori::RunPlayCommand(args, std::cout, std::cerr);
  if (command == "save") return mamori::RunSaveCommand(args, std::cout, std::cerr);
  if (command == "autoplay") return mamori::RunAutoplayCommand(args, std::cout, std::cerr);
  if (command == "screenshot") return mamori::RunScreenshotCommand(args, std::cout, std::cerr);
  if (command == "campaign") return mamori::RunCampaignCommand(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
  // One line, as for every other bad argument; the usage is --help's.
  std::cerr << "mamori: unknown command " << mamori::Quote(command)
            << " (play, save, autoplay, screenshot or campaign; mamori --help shows their usage)\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string command = args.empty() ? "play" : args.front();
  if (!args.empty()) args.erase(args.begin());
  // A fault no command caught is still one line and a failure, not an abort.
  int status = 1;
  try {
    status = Run(command, args);
  } catch (const std::exception& e) {
    std::cerr << "mamori " << command << ": " << e.what() << '\n';
  }
#ifdef __EMSCRIPTEN__
  // The page's game lives on after main; any other run ends here, and the
  // page hears of it (Module.onExit) although the runtime is kept for pages.
  if (status == mamori::kRunsInPage) return 0;
  std::cout.flush();
  std::cerr.flush();
  emscripten_force_exit(status);
#endif
  return status == mamori::kRunsInPage ? 0 : status;
}
