/*
 * Saves a post to disk first and turns to the browser only afterwards, so the copy exists before a
 * page opens. Post picks an unused folder, writes message, link and picture in turn, and lets the
 * first error skip the remaining steps. ComposeUrl builds the page's address, passing each text
 * through UrlEncode, and the opener in def_ receives it; the constructor supplies that opener when
 * the caller gave none.
 */
#include "platform/services/DesktopShareService.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

#include "platform/backend/SdlBackends.h"
#include "platform/core/Files.h"
#include "platform/core/Quote.h"
#include "platform/services/PersistentData.h"
#include "platform/services/Toast.h"

namespace mamori {
namespace fs = std::filesystem;

namespace {

// "2026-12-23T18:53:07Z" -> "20261223-185307".
std::string FolderStamp(const DateTime& now) {
  std::string stamp;
  for (char c : now.ToIso()) {
    if (c == 'T') stamp += '-';
    else if (c >= '0' && c <= '9') stamp += c;
  }
  return stamp;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream dirs(path);
  std::string dir;
  // With an error code, a folder that cannot be examined counts as a miss instead of throwing.
  std::error_code ec;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && fs::exists(fs::path(dir) / program, ec)) return true;
  return false;
}

}  // namespace

std::string UrlEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so bytes of 128 and up stay positive and c >> 4 stays within 0 to 15, a valid index
  // into kHex. The three bytes E3 81 82 of one kana become "%E3%81%82".
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string ComposeUrl(const SharePost& post) {
  switch (post.target) {
    case ShareTarget::Twitter:
      return "https://twitter.com/intent/tweet?text=" + UrlEncode(post.message) + "&url=" + UrlEncode(post.link);
    case ShareTarget::Facebook:
      return "https://www.facebook.com/sharer/sharer.php?u=" + UrlEncode(post.link) +
             "&quote=" + UrlEncode(post.message);
    case ShareTarget::Line:
      return "https://social-plugins.line.me/lineit/share?url=" + UrlEncode(post.link) +
             "&text=" + UrlEncode(post.message);
  }
  // Reached only by a value outside the enum, as each of the three targets returns above.
  return {};
}

bool DesktopShareService::CanOpenBrowser() {
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  const char* browser = std::getenv("BROWSER");
  // BROWSER set to an empty string counts as unset, and xdg-open is looked for instead.
  return display && ((browser && *browser) || OnPath("xdg-open"));
}

DesktopShareService::DesktopShareService(Engine& engine, DesktopShareDef def) : engine_(engine), def_(std::move(def)) {
  // The environment is checked again at each post, and SDL is not asked when the check fails.
  if (!def_.openUrl)
    def_.openUrl = [](const std::string& url) { return CanOpenBrowser() && SdlOpenUrl(url); };
}

void DesktopShareService::Post(const SharePost& post) {
  // Cleared before any work, so that a failed post does not leave the previous post's folder
  // showing.
  lastFolder_.clear();
  const fs::path outbox = engine_.Service<PersistentData>().In(kShareOutboxFolder);
  // One folder per post; two in the same second get a number.
  const std::string stamp = FolderStamp(engine_.clock().UtcNow());
  fs::path folder = outbox / stamp;
  std::error_code ec;
  // Counting starts at 2: "20261223-185307", then "20261223-185307-2", then "-3". If the existence
  // test itself fails it yields false, which ends the loop and leaves the error to the folder's
  // creation.
  for (int n = 2; fs::exists(folder, ec); ++n) folder = outbox / (stamp + "-" + std::to_string(n));

  std::string error;
  fs::create_directories(folder, ec);
  if (ec) error = "cannot make " + Quote(folder.string()) + ": " + ec.message();
  if (error.empty()) error = Files::WriteAllTextAtomic(folder / "message.txt", post.message).error();
  if (error.empty()) error = Files::WriteAllTextAtomic(folder / "link.txt", post.link + "\n").error();
  if (error.empty() && !post.imagePath.empty()) {
    // The copy keeps the picture's own file name, without its directories.
    if (Status copied = Files::CopyFile(post.imagePath, folder / fs::path(post.imagePath).filename());
        !copied.ok())
      error = "cannot copy " + Quote(post.imagePath) + ": " + copied.error();
  }
  if (!error.empty()) {
    engine_.log().Warning("share not saved: " + error);
    ShowToast(engine_, "シェアの内容を保存できませんでした");
    return;
  }
  lastFolder_ = folder;
  engine_.log().Info("share saved to " + folder.string());
  ShowToast(engine_, "シェアの内容を保存しました\n" + folder.string());
  const std::string url = ComposeUrl(post);
  if (def_.openUrl(url)) engine_.log().Info("share page opened: " + url);
}

}  // namespace mamori
