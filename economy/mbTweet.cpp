/*
 * Runs a share as a routine: delete the old picture, request a capture, check once a frame for the
 * file, then hand its path to the share service. Both failure paths log a warning, show a toast
 * and end without posting.
 */
#include "economy/mbTweet.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/services/PersistentData.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/Share.h"
#include "platform/services/Toast.h"

namespace mamori {

std::string mbTweet::Link() { return MAMORI_SHARE_LINK; }

// A finished routine's id stays in m_share, so a nonzero id alone does not mean busy; the engine
// is asked as well.
bool mbTweet::sharing() const { return m_share != 0 && engine().routines().IsRunning(m_share); }

void mbTweet::TweetButton() {
  if (sharing()) return;  // a second press while the capture is on its way
  m_share = StartRoutine(_Share());
}

Routine mbTweet::_Share() {
  const std::filesystem::path imagePath = engine().Service<PersistentData>().In(kImageFileName);
  // An old picture must never go out with this post.
  if (Files::Exists(imagePath) && !Files::Delete(imagePath)) {
    engine().log().Warning("古いスクリーンショットを消せないので、シェアをやめました: " + imagePath.string());
    ShowToast(engine(), "スクリーンショットを保存できませんでした");
    co_return;
  }
  engine().Service<ScreenCapture>().CaptureScreenshot(kImageFileName);
  const double start = engine().time().realtimeSinceStartup();
  // The file's existence is the only signal that the capture arrived, so this wait depends on the
  // deletion above.
  while (!Files::Exists(imagePath)) {
    if (engine().time().realtimeSinceStartup() - start >= kCaptureTimeoutSeconds) {
      engine().log().Warning("スクリーンショットが保存されなかったので、シェアをやめました: " + imagePath.string());
      ShowToast(engine(), "スクリーンショットを保存できませんでした");
      co_return;
    }
    co_await NextFrame{};
  }
  engine().Service<Sharing>().Post(SharePost{ShareTarget::Twitter, kMessage, Link(), imagePath.string()});
}

}  // namespace mamori
