#pragma once
// Catches what libraries print straight to the process's stderr (the sound
// system's chatter while a device opens) for the length of a scope, so that
// it goes into the log as entries instead of onto the player's terminal.
#include <string>
#include <vector>

namespace mamori {

class StderrCapture {
 public:
  StderrCapture();  // from here on, file descriptor 2 writes into a temporary file
  ~StderrCapture();  // gives stderr back (what was caught and not taken is dropped)
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Gives stderr back and returns what was written meanwhile, one entry a
  // non-empty line. Where nothing could be redirected it returns nothing.
  std::vector<std::string> Finish();

 private:
  int saved_ = -1;
  int file_ = -1;
};

}  // namespace mamori
