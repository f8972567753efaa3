/*
 * Reads tap scripts, writes them back as text, and plays them into the pointer and screen one
 * frame at a time. Parse cuts the text into entries and ParseEntry turns one entry into a tap, a
 * screen size, a back press or an end frame; the first bad entry fails the whole script. Format
 * goes the other way for frame-timed entries, in wording that Parse accepts. Feed runs before each
 * tick and walks the parsed lists with cursors that only move forward, so a press, its moves and
 * its release are spread over successive calls.
 */
#include "platform/input/TapScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Assert.h"
#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"

namespace mamori {
namespace {

// A carriage return counts as space, so lines ending in CRLF parse like the others; the newline
// itself never gets here because Parse splits on it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The words are views into the caller's text, not copies, so they are valid only as long as that
// text is.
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

// True only if the whole word is one finite number: "1.5x" stops early and is refused. On false,
// `out` may still have been written, so callers must not use it.
bool ParseDouble(std::string_view s, double& out) {
  // from_chars takes no leading plus sign, so it is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

bool ParseInt(std::string_view s, int64_t& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

// Splits at the first comma. A second comma ends up in the y part, so "1,2,3" fails there as "2,3"
// is no number.
bool ParsePosition(std::string_view s, glm::vec2& out) {
  size_t comma = s.find(',');
  if (comma == std::string_view::npos) return false;
  double x = 0, y = 0;
  if (!ParseDouble(Trim(s.substr(0, comma)), x) || !ParseDouble(Trim(s.substr(comma + 1)), y)) return false;
  out = {static_cast<float>(x), static_cast<float>(y)};
  return std::isfinite(out.x) && std::isfinite(out.y);  // 1e39 is a double but no float
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Keeps a parsed hold well within an int, which holdFrames is cast to.
constexpr int64_t kMaxHold = 1'000'000;
// As a screenshot's: a 16384-pixel square took 2 GB.
constexpr int64_t kMaxScreenSide = 8192;

// The range is checked while the numbers are still 64-bit, so the casts to int cannot cut anything
// off. The outputs are written only on success.
bool ParseSize(std::string_view s, int& width, int& height) {
  const size_t x = s.find('x');
  if (x == std::string_view::npos) return false;
  int64_t w = 0, h = 0;
  if (!ParseInt(s.substr(0, x), w) || !ParseInt(s.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > kMaxScreenSide || h > kMaxScreenSide) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// The words of a position, which may be written with spaces around its comma,
// up to the next keyword; kept apart by a space, so "1,2 3" is no number.
std::string PositionWords(const std::vector<std::string_view>& w, size_t& i) {
  // Leaves `i` on the keyword that stopped it, or at the end of the words, where ParseEntry goes
  // on reading. The words "10", ",", "20" become "10 , 20", and ParsePosition trims both sides of
  // the comma.
  std::string position;
  while (i < w.size() && w[i] != "hold" && w[i] != "move") {
    if (!position.empty()) position += ' ';
    position += w[i++];
  }
  return position;
}

// Tells Parse which output of ParseEntry to read: Screen fills the ScreenChange, while Back and
// End carry only their moment, in the Tap.
enum class Entry { Tap, Screen, End, Back };

// One entry, or an error naming the bad word.
std::string ParseEntry(std::string_view entry, Entry& kind, Tap& tap, ScreenChange& screen) {
  // Words gives at least one word here because Parse skips entries that are empty after trimming;
  // w[0] relies on that.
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
  const std::string moment = Quote(std::string(w[0]) + " " + std::string(w[1]));
  if (w.size() < 3) return "\"tap x,y\" is missing after " + moment;
  if (w[2] == "back") {
    kind = Entry::Back;
    if (w.size() > 3) return "unexpected " + Quote(w[3]) + " after \"back\"";
    return {};
  }
  if (w[2] == "screen" || w[2] == "end") {
    // What a recording writes: tied to frames, as the recording was.
    if (tap.when != Tap::When::Frame) return Quote(w[2]) + " is given by frame, not by " + std::string(w[0]);
    if (w[2] == "end") {
      kind = Entry::End;
      if (w.size() > 3) return "unexpected " + Quote(w[3]) + " after \"end\"";
      return {};
    }
    kind = Entry::Screen;
    screen.frame = tap.frame;
    if (w.size() < 4) return "\"screen\" needs a size WxH";
    if (!ParseSize(w[3], screen.width, screen.height))
      return Quote(w[3]) + " is not a size WxH (whole numbers from 1 to " + std::to_string(kMaxScreenSide) + ")";
    if (w.size() > 4) return "unexpected " + Quote(w[4]) + " after the screen size";
    return {};
  }
  kind = Entry::Tap;
  if (w[2] != "tap") return "expected \"tap\" after " + moment + ", found " + Quote(w[2]);
  size_t i = 3;
  std::string position = PositionWords(w, i);
  if (position.empty()) return "\"tap\" needs a position x,y";
  if (!ParsePosition(position, tap.position)) return Quote(position) + " is not a position x,y";
  if (i < w.size() && w[i] == "hold") {
    if (i + 1 >= w.size()) return "\"hold\" needs a number of frames";
    int64_t hold = 0;
    // A hold of 0 is allowed and means pressed and released within one frame.
    if (!ParseInt(w[i + 1], hold) || hold < 0 || hold > kMaxHold)
      return Quote(w[i + 1]) + " is not a hold in frames (a whole number from 0)";
    tap.holdFrames = static_cast<int>(hold);
    i += 2;
  }
  while (i < w.size() && w[i] == "move") {
    if (i + 1 >= w.size()) return "\"move\" needs a number of frames and a position x,y";
    int64_t after = 0;
    // Moves must come in strictly rising frames, none after the release, because Feed stops at the
    // first move that is not due yet. With "hold 5 move 2 10,10" the next move may be at 3, 4 or
    // 5.
    const int64_t earliest = tap.moves.empty() ? 1 : tap.moves.back().afterFrames + 1;
    if (!ParseInt(w[i + 1], after) || after < earliest || after > tap.holdFrames)
      return Quote(w[i + 1]) + " is not a move's frame (a whole number from " + std::to_string(earliest) +
             " to the hold, " + std::to_string(tap.holdFrames) + ")";
    i += 2;
    TapMove move;
    move.afterFrames = static_cast<int>(after);
    std::string to = PositionWords(w, i);
    if (to.empty()) return "\"move\" needs a number of frames and a position x,y";
    if (!ParsePosition(to, move.position)) return Quote(to) + " is not a position x,y";
    tap.moves.push_back(move);
  }
  // Also catches a "hold" written after a "move", since the hold is read only once, before the
  // moves.
  if (i < w.size()) return "unexpected " + Quote(w[i]) + " after the tap";
  return {};
}

// 640.0 becomes "640" and 12.5 stays "12.5". Nine significant digits are enough for a float to
// read back as the same value.
std::string Number(float v) {
  // Whole pixels stay whole; anything else keeps every digit a float has.
  if (v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

std::string Position(glm::vec2 p) { return Number(p.x) + "," + Number(p.y); }

// Compares with "at or after", so an entry whose moment passed while something else held it up
// still fires later instead of being lost.
bool Due(Tap::When when, int64_t frame, double seconds, const Time& t) {
  switch (when) {
    case Tap::When::Frame: return t.frameCount() >= frame;
    case Tap::When::GameTime: return t.time() >= seconds;
    case Tap::When::RealTime: return t.realtimeSinceStartup() >= seconds;
  }
  return false;
}
bool Due(const Tap& tap, const Time& t) { return Due(tap.when, tap.frame, tap.seconds, t); }

}  // namespace

TapScriptParse TapScript::Parse(std::string_view text) {
  TapScriptParse result;
  int number = 0;
  size_t lineStart = 0;
  // The `<=` lets the last line be read without a newline after it; the step past lineEnd then
  // ends the loop. The entry loop inside works the same way.
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    // Comments are cut before the split at ';', so a semicolon inside a comment starts no entry.
    line = line.substr(0, line.find('#'));
    size_t start = 0;
    while (start <= line.size()) {
      size_t end = line.find(';', start);
      if (end == std::string_view::npos) end = line.size();
      std::string_view entry = Trim(line.substr(start, end - start));
      if (!entry.empty()) {
        // Counts non-empty entries over the whole script, not per line, seeds included; error
        // messages quote this number.
        ++number;
        // The seed has no moment in front of it, so it is handled before ParseEntry, which would
        // refuse the word.
        if (std::vector<std::string_view> w = Words(entry); w[0] == "seed") {
          // The random seed the recorded session ran with, so that a replay draws the same.
          uint64_t seed = 0;
          const bool whole = w.size() == 2 && std::from_chars(w[1].data(), w[1].data() + w[1].size(), seed).ptr ==
                                                  w[1].data() + w[1].size();
          if (!whole || w[1].empty()) {
            result = {};
            result.error = "tap script entry " + std::to_string(number) + " (" + Quote(entry) +
                           "): \"seed\" needs one whole number from 0";
            return result;
          }
          result.seed = seed;
          // The continue skips the step at the bottom of the loop, so it has to be made here.
          start = end + 1;
          continue;
        }
        Tap tap;
        ScreenChange screen;
        Entry kind = Entry::Tap;
        if (std::string error = ParseEntry(entry, kind, tap, screen); !error.empty()) {
          // Drops what was read so far, so a failed parse returns the error and no partial script.
          result = {};
          result.error = "tap script entry " + std::to_string(number) + " (" + Quote(entry) + "): " + error;
          return result;
        }
        if (kind == Entry::Tap) result.taps.push_back(tap);
        if (kind == Entry::Screen) result.screens.push_back(screen);
        if (kind == Entry::End) result.endFrame = tap.frame;
        if (kind == Entry::Back) result.backs.push_back({tap.when, tap.frame, tap.seconds});
      }
      start = end + 1;
    }
    lineStart = lineEnd + 1;
  }
  // Feed takes the last change that is due, which needs frame order. Being stable, the sort lets
  // the later written of two changes in the same frame win.
  std::stable_sort(result.screens.begin(), result.screens.end(),
                   [](const ScreenChange& a, const ScreenChange& b) { return a.frame < b.frame; });
  return result;
}

std::string TapScript::Format(const std::vector<Tap>& taps, const std::vector<ScreenChange>& screens,
                              int64_t endFrame, const std::vector<BackPress>& backs) {
  // Screen changes and back presses go before the taps of their frame, so the lines read in time order.
  std::string text;
  // Both cursors live across the calls of screensUpTo, so each entry is written once. This needs
  // both lists to be in frame order already.
  size_t s = 0, b = 0;
  auto screensUpTo = [&](int64_t frame) {
    for (; s < screens.size() && screens[s].frame <= frame; ++s)
      text += "frame " + std::to_string(screens[s].frame) + " screen " + std::to_string(screens[s].width) + "x" +
              std::to_string(screens[s].height) + "\n";
    for (; b < backs.size() && backs[b].frame <= frame; ++b) {
      MAMORI_ASSERT(backs[b].when == Tap::When::Frame, "only frame-timed back presses have a text form of their own");
      text += "frame " + std::to_string(backs[b].frame) + " back\n";
    }
  };
  for (const Tap& tap : taps) {
    MAMORI_ASSERT(tap.when == Tap::When::Frame, "only frame-timed taps have a text form of their own");
    screensUpTo(tap.frame);
    text += "frame " + std::to_string(tap.frame) + " tap " + Position(tap.position);
    // A plain one-frame tap is written without its hold. With moves the hold is always written, as
    // ParseEntry checks them against it: "frame 10 tap 100,200 hold 5 move 3 120,200".
    if (tap.holdFrames != 1 || !tap.moves.empty()) text += " hold " + std::to_string(tap.holdFrames);
    for (const TapMove& m : tap.moves) text += " move " + std::to_string(m.afterFrames) + " " + Position(m.position);
    text += "\n";
  }
  // Writes the screen changes and back presses that come after the last tap.
  screensUpTo(std::numeric_limits<int64_t>::max());
  if (endFrame > 0) text += "frame " + std::to_string(endFrame) + " end\n";
  return text;
}

void TapScript::Feed(Engine& engine, double realDeltaSeconds) {
  // The clocks as the coming Tick will set them.
  Time next = engine.time();
  // Advances a copy, so the engine's own clock stays where it is until the tick.
  next.BeginFrame(realDeltaSeconds);
  Pointer& pointer = engine.Service<Pointer>();
  // Clears the last frame's edges and scrolling, so it has to come before any press or release
  // below.
  pointer.BeginFrame();
  const ScreenChange* screen = nullptr;
  for (const ScreenChange& change : screens_)
    if (change.frame <= next.frameCount()) screen = &change;
  if (screen) {
    Screen& target = engine.Service<Screen>();
    target.width = screen->width;
    target.height = screen->height;
  }
  // One back press a frame, whatever the finger does.
  if (nextBack_ < backs_.size()) {
    const BackPress& back = backs_[nextBack_];
    if (Due(back.when, back.frame, back.seconds, next)) {
      pointer.PressBack();
      ++nextBack_;
    }
  }
  if (holding_) {
    // next_ was already moved on when this tap was pressed, so the held one is just before it.
    const Tap& held = taps_[next_ - 1];
    // Pressed in frame 10 with hold 5 and a move at 3, the finger moves in frame 13 and lets go in
    // frame 15. A move in the release frame is applied first, so the release happens at its
    // position.
    for (; nextMove_ < held.moves.size() && pressFrame_ + held.moves[nextMove_].afterFrames <= next.frameCount();
         ++nextMove_) {
      heldAt_ = held.moves[nextMove_].position;
      pointer.Move(heldAt_);
    }
    if (next.frameCount() < releaseFrame_) return;
    pointer.Release(heldAt_);
    holding_ = false;
    return;  // the next tap presses no earlier than the frame after
  }
  // Taps go strictly in list order: one that is not due holds back those after it, and one that
  // falls due during a hold waits. Due in frame 12 with the finger held until 15, it presses in
  // 16.
  if (next_ >= taps_.size() || !Due(taps_[next_], next)) return;
  const Tap& tap = taps_[next_++];
  pointer.Press(tap.position);
  heldAt_ = tap.position;
  pressFrame_ = next.frameCount();
  nextMove_ = 0;
  // Press and release in the same call leave the pointer with both edges set and not held;
  // holding_ stays false, so the next tap can press in the following frame.
  if (tap.holdFrames <= 0) {
    pointer.Release(tap.position);
  } else {
    holding_ = true;
    releaseFrame_ = next.frameCount() + tap.holdFrames;
  }
}

}  // namespace mamori
