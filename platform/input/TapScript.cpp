#include "platform/input/TapScript.h"

#include <charconv>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"

namespace mamori {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !IsSpace(s[i])) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

bool ParseDouble(std::string_view s, double& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

bool ParseInt(std::string_view s, int64_t& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

bool ParsePosition(std::string_view s, glm::vec2& out) {
  size_t comma = s.find(',');
  if (comma == std::string_view::npos) return false;
  double x = 0, y = 0;
  if (!ParseDouble(Trim(s.substr(0, comma)), x) || !ParseDouble(Trim(s.substr(comma + 1)), y)) return false;
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// One entry, or an error naming the bad word.
std::string ParseEntry(std::string_view entry, Tap& tap) {
  std::vector<std::string_view> w = Words(entry);
  if (w[0] == "frame") {
    tap.when = Tap::When::Frame;
  } else if (w[0] == "time") {
    tap.when = Tap::When::GameTime;
  } else if (w[0] == "realtime") {
    tap.when = Tap::When::RealTime;
  } else {
    return Quote(w[0]) + " is not frame, time or realtime";
  }
  if (w.size() < 2) return Quote(w[0]) + " needs a number after it";
  if (tap.when == Tap::When::Frame) {
    if (!ParseInt(w[1], tap.frame) || tap.frame < 1) return Quote(w[1]) + " is not a frame number (a whole number from 1)";
  } else if (!ParseDouble(w[1], tap.seconds) || tap.seconds < 0) {
    return Quote(w[1]) + " is not a time in seconds (a number from 0)";
  }
  if (w.size() < 3) return "\"tap x,y\" is missing after " + Quote(std::string(w[0]) + " " + std::string(w[1]));
  if (w[2] != "tap") return "expected \"tap\" after " + Quote(std::string(w[0]) + " " + std::string(w[1])) +
                            ", found " + Quote(w[2]);
  // The position may be written with spaces around its comma.
  size_t i = 3;
  std::string position;
  while (i < w.size() && w[i] != "hold") position += w[i++];
  if (position.empty()) return "\"tap\" needs a position x,y";
  if (!ParsePosition(position, tap.position)) return Quote(position) + " is not a position x,y";
  if (i < w.size()) {
    if (i + 1 >= w.size()) return "\"hold\" needs a number of frames";
    int64_t hold = 0;
    if (!ParseInt(w[i + 1], hold) || hold < 0 || hold > 1'000'000)
      return Quote(w[i + 1]) + " is not a hold in frames (a whole number from 0)";
    tap.holdFrames = static_cast<int>(hold);
    i += 2;
  }
  if (i < w.size()) return "unexpected " + Quote(w[i]) + " after the tap";
  return {};
}

bool Due(const Tap& tap, const Time& t) {
  switch (tap.when) {
    case Tap::When::Frame: return t.frameCount() >= tap.frame;
    case Tap::When::GameTime: return t.time() >= tap.seconds;
    case Tap::When::RealTime: return t.realtimeSinceStartup() >= tap.seconds;
  }
  return false;
}

}  // namespace

TapScriptParse TapScript::Parse(std::string_view text) {
  TapScriptParse result;
  int number = 0;
  size_t lineStart = 0;
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    line = line.substr(0, line.find('#'));
    size_t start = 0;
    while (start <= line.size()) {
      size_t end = line.find(';', start);
      if (end == std::string_view::npos) end = line.size();
      std::string_view entry = Trim(line.substr(start, end - start));
      if (!entry.empty()) {
        ++number;
        Tap tap;
        if (std::string error = ParseEntry(entry, tap); !error.empty()) {
          result.taps.clear();
          result.error = "tap script entry " + std::to_string(number) + " (" + Quote(entry) + "): " + error;
          return result;
        }
        result.taps.push_back(tap);
      }
      start = end + 1;
    }
    lineStart = lineEnd + 1;
  }
  return result;
}

void TapScript::Feed(Engine& engine, double realDeltaSeconds) {
  // The clocks as the coming Tick will set them.
  Time next = engine.time();
  next.BeginFrame(realDeltaSeconds);
  Pointer& pointer = engine.Service<Pointer>();
  pointer.BeginFrame();
  if (holding_) {
    if (next.frameCount() < releaseFrame_) return;
    pointer.Release(heldAt_);
    holding_ = false;
    return;  // the next tap presses no earlier than the frame after
  }
  if (next_ >= taps_.size() || !Due(taps_[next_], next)) return;
  const Tap& tap = taps_[next_++];
  pointer.Press(tap.position);
  heldAt_ = tap.position;
  if (tap.holdFrames <= 0) {
    pointer.Release(tap.position);
  } else {
    holding_ = true;
    releaseFrame_ = next.frameCount() + tap.holdFrames;
  }
}

}  // namespace mamori
