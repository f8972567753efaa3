#pragma once
// On a share button: captures the screen into "image.png" in the data folder,
// waits for the file, and posts it with the game's message and link through
// the share facility, asking for Twitter. One share at a time.
#include <string>

#include "game/mbCustomMB.h"
#include "platform/core/Routine.h"

namespace mamori {

class mbTweet : public mbCustomMB {
 public:
  static constexpr const char* kImageFileName = "image.png";
  static constexpr const char* kMessage = "追い払ったよ！ \n #ぽこぺん守備隊  \n";
  // A capture that has not appeared in this much real time ends the share.
  static constexpr float kCaptureTimeoutSeconds = 5;
  // The game's web page (a build setting).
  static std::string Link();

  // The share button: starts _Share unless one is under way.
  void TweetButton();
  Routine _Share();
  bool sharing() const;

 private:
  RoutineId m_share = 0;
};

}  // namespace mamori
