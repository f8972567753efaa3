/*
 * Reads the post's picture, if it has one, and passes it with the message, link and compose URL to
 * the page's share function, then logs the outcome; a share that does not start also shows a
 * toast.
 */
#include "platform/services/BrowserShareService.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Files.h"
#include "platform/services/DesktopShareService.h"
#include "platform/services/Toast.h"

namespace mamori {

void BrowserShareService::Post(const SharePost& post) {
  std::string picture;
  if (!post.imagePath.empty()) {
    ReadResult read = Files::ReadAllText(post.imagePath);
    if (read.status == ReadStatus::Ok)
      picture = std::move(read.text);
    else
      engine_.log().Warning("share: the picture " + post.imagePath + " could not be read; sharing without it");
  }
  const std::string url = ComposeUrl(post);
  // Stays false in a build without Emscripten, which therefore ends in the warning and the toast.
  bool started = false;
#ifdef __EMSCRIPTEN__
  // The picture goes over as address and length; slice copies the bytes, as `picture` is freed
  // when Post returns.
  started = EM_ASM_INT(
                {
                  var picture = $3 > 0 ? HEAPU8.slice($2, $2 + $3) : null;
                  try {
                    return window["mamori"]["share"](UTF8ToString($0), UTF8ToString($1), picture, UTF8ToString($4)) ? 1 : 0;
                  } catch (e) {
                    console.error("mamori: share failed: " + e);
                    return 0;
                  }
                },
                post.message.c_str(), post.link.c_str(), picture.data(), static_cast<int>(picture.size()),
                url.c_str()) != 0;
#endif
  if (started) {
    engine_.log().Info("share started: " + url);
  } else {
    engine_.log().Warning("share: the browser could not start a share");
    ShowToast(engine_, "シェアできませんでした");
  }
}

}  // namespace mamori
