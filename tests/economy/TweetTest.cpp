/*
 * Clears a battle, presses the share button of its clear panel and checks the post that ends up in
 * `shares`. The capture and the picture left by an earlier share use the same path, image.png in
 * the test's folder, so the file's presence and content tell how far a share has come. A press
 * starts the share at once, but the post needs further frames, which is why each test steps frames
 * before it looks at `shares->posts`.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "economy/mbTweet.h"
#include "platform/core/Files.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/Toast.h"
#include "tests/economy/BonusWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

struct TweetTest : BonusWorld {
  std::filesystem::path Image() { return folder.path() / "image.png"; }
  std::string Read(const std::filesystem::path& p) { return Files::ReadAllText(p).text; }
  // The clear panel's share button of a cleared battle.
  GameObject* ClearedShareButton() {
    Play(ClearStage("Stage_W"));
    ClearWith(12);
    Frame();
    // The name alone is not enough: the object must also carry an mbTweet. Without a match the
    // result is null, so callers assert on it before use.
    for (GameObject* go : engine.world().AllObjects())
      if (go->name() == "Share" && go->GetComponent<mbTweet>()) return go;
    return nullptr;
  }
};

TEST_F(TweetTest, APressPostsTheFreshCaptureWithTheMessageAndTheLinkOnce) {
  GameObject* button = ClearedShareButton();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(Files::WriteAllTextAtomic(Image(), "an old picture").error(), "");
  Tap(button);  // down, up: the click comes with the release
  // The old picture went at the press; the capture is written at the end of that frame.
  ASSERT_TRUE(Files::Exists(Image()));
  // A PNG file has the letters PNG at bytes 1 to 3, after one non-text byte. The old text would
  // give "n o" here, so this tells the two files apart.
  EXPECT_EQ(Read(Image()).substr(1, 3), "PNG");
  Frames(3);
  ASSERT_EQ(shares->posts.size(), 1u);
  const SharePost& post = shares->posts[0];
  EXPECT_EQ(post.target, ShareTarget::Twitter);
  EXPECT_EQ(post.message, "追い払ったよ！ \n #ぽこぺん守備隊  \n");
  EXPECT_EQ(post.link, mbTweet::Link());
  EXPECT_FALSE(post.link.empty());
  EXPECT_EQ(post.imagePath, Image().string());
  EXPECT_EQ(manager()->engine().scenes().ActiveSceneName(), "Stage_W") << "the press did not also go on";
}

TEST_F(TweetTest, AnOldPictureIsDeletedBeforeTheCaptureAndASecondPressIsIgnored) {
  GameObject* button = ClearedShareButton();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(Files::WriteAllTextAtomic(Image(), "an old picture").error(), "");
  mbTweet* tweet = button->GetComponent<mbTweet>();
  // Called directly, without Tap, so no frame runs between the press and the next two checks.
  tweet->TweetButton();
  EXPECT_FALSE(Files::Exists(Image())) << "deleted in the frame of the press";
  EXPECT_EQ(engine.Service<ScreenCapture>().pending(), 1u);
  tweet->TweetButton();
  EXPECT_EQ(engine.Service<ScreenCapture>().pending(), 1u) << "one share at a time";
  Frames(3);
  EXPECT_EQ(shares->posts.size(), 1u);
  EXPECT_NE(Read(Image()), "an old picture");
  tweet->TweetButton();  // the share has ended: a new press shares again
  Frames(2);
  EXPECT_EQ(shares->posts.size(), 2u);
}

TEST_F(TweetTest, ACaptureThatNeverAppearsEndsTheShareAfterFiveSeconds) {
  GameObject* button = ClearedShareButton();
  ASSERT_NE(button, nullptr);
  // The data folder is a file: no capture can be written there.
  const auto blocked = folder.path() / "blocked";
  ASSERT_EQ(Files::WriteAllTextAtomic(blocked, "x").error(), "");
  // The path now names a regular file, so nothing can be created beneath it and the wait for the
  // capture can end only by its timeout.
  engine.Service<PersistentData>().SetPath(blocked);
  mbTweet* tweet = button->GetComponent<mbTweet>();
  tweet->TweetButton();
  // The loop stops a tenth of a second short of the timeout, where the share must still be
  // running; the 16 frames after it carry the clock past the limit.
  const double start = RealNow();
  while (RealNow() - start < mbTweet::kCaptureTimeoutSeconds - 0.1) Frame();
  EXPECT_TRUE(tweet->sharing());
  Frames(16);
  EXPECT_FALSE(tweet->sharing());
  EXPECT_TRUE(shares->posts.empty());
  EXPECT_TRUE(engine.log().Contains(LogLevel::Warning, "シェアをやめました"));
  EXPECT_NE(engine.world().Find(kToastName), nullptr);
}

}  // namespace
}  // namespace mamori
