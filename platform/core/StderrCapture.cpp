/*
 * Points descriptor 2 at an unlinked temporary file and keeps a duplicate of the old stderr in
 * saved_. Finish restores it, then reads the file back as lines. A saved_ of -1 means nothing is
 * redirected, so a second Finish returns nothing.
 */
#include "platform/core/StderrCapture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace mamori {

StderrCapture::StderrCapture() {
  // Text buffered earlier must reach the old stderr, not the file.
  std::fflush(stderr);
  char name[] = "/tmp/mamori-stderr-XXXXXX";
  file_ = mkstemp(name);
  if (file_ < 0) return;
  unlink(name);  // nobody else needs to find it
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    close(file_);
    saved_ = file_ = -1;
  }
}

StderrCapture::~StderrCapture() { (void)Finish(); }

std::vector<std::string> StderrCapture::Finish() {
  std::vector<std::string> lines;
  if (saved_ < 0) return lines;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::string text;
  char buffer[4096];
  // Writing left the shared file offset at the end.
  if (lseek(file_, 0, SEEK_SET) == 0) {
    for (ssize_t n; (n = read(file_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  }
  close(file_);
  file_ = -1;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace mamori
