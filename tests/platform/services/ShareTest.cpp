/*
 * Checks what sharing a post does on the desktop: encoding the text, building the compose page's
 * address, and saving the post to an outbox folder. The service tests use a temporary folder, a
 * fixed clock and a recorder in place of the browser, so folder names are predictable and no page
 * is opened. A successful post leaves files, one opened address and a toast, while a failed one
 * leaves a warning and a toast.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/services/DesktopShareService.h"
#include "platform/services/PersistentData.h"
#include "platform/services/Toast.h"
#include "platform/ui/Text.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

// A space becomes %20 and not a plus sign, and a plus sign is itself encoded. Text beyond ASCII is
// encoded byte by byte in UTF-8, so one character can give three groups.
TEST(ShareTest, UrlEncodingKeepsOnlyTheUnreservedCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"abcXYZ019-._~", "abcXYZ019-._~"},
      {"a b", "a%20b"},
      {"!#&=?+/:", "%21%23%26%3D%3F%2B%2F%3A"},
      {"\n", "%0A"},
      {"追", "%E8%BF%BD"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UrlEncode(in), out) << in;
}

TEST(ShareTest, TheComposePageCarriesTheMessageAndTheLink) {
  const SharePost post{ShareTarget::Twitter, "追い払ったよ！ \n #ぽこぺん守備隊  \n", "https://example.com/a?b=1", ""};
  // The spaces and the newline at the end of the message are kept, not trimmed: they show up as
  // %20%20%0A before the link.
  EXPECT_EQ(ComposeUrl(post),
            "https://twitter.com/intent/tweet?text=%E8%BF%BD%E3%81%84%E6%89%95%E3%81%A3%E3%81%9F%E3%82%88%EF%BC%81%20"
            "%0A%20%23%E3%81%BD%E3%81%93%E3%81%BA%E3%82%93%E5%AE%88%E5%82%99%E9%9A%8A%20%20%0A"
            "&url=https%3A%2F%2Fexample.com%2Fa%3Fb%3D1");
}

struct DesktopShareTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  test::TempFolder folder;
  std::vector<std::string> opened;
  void SetUp() override {
    engine.Service<PersistentData>().SetPath(folder.path());
    // The outbox folder is named after the clock, so a fixed time fixes its name.
    engine.clock().Set(*DateTime::ParseIso("2026-12-23T18:53:07Z"));
  }
  void TearDown() override { engine.world().DestroyAll(); }
};

TEST_F(DesktopShareTest, APostIsCopiedIntoATimestampedOutboxFolderAndAToastSaysWhere) {
  // Records the address and returns true, as if the page had opened.
  DesktopShareService share(engine, {.openUrl = [this](const std::string& url) {
                              opened.push_back(url);
                              return true;
                            }});
  const auto image = folder.path() / "image.png";
  // Not a real picture: the file is only copied, so a few bytes, one of them outside ASCII, are
  // enough to compare.
  ASSERT_EQ(Files::WriteAllTextAtomic(image, "\x89PNG picture").error(), "");
  const SharePost post{ShareTarget::Twitter, "hello\nworld", "https://example.com/", image.string()};
  share.Post(post);
  const auto expected = folder.path() / "share-outbox" / "20261223-185307";
  ASSERT_EQ(share.lastFolder(), expected);
  EXPECT_EQ(Files::ReadAllText(expected / "message.txt").text, "hello\nworld");
  // The link file ends with an added newline, while the message is written exactly as given.
  EXPECT_EQ(Files::ReadAllText(expected / "link.txt").text, "https://example.com/\n");
  EXPECT_EQ(Files::ReadAllText(expected / "image.png").text, "\x89PNG picture");
  EXPECT_EQ(opened, std::vector<std::string>{ComposeUrl(post)});

  GameObject* toast = engine.world().Find(kToastName);
  ASSERT_NE(toast, nullptr);
  Text* label = toast->GetComponentInChildren<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label->text.find(expected.string()), std::string::npos) << label->text;

  // A second post in the same second keeps the first.
  share.Post(post);
  // The clock has not moved, so the plain name is taken and the second folder gets "-2".
  EXPECT_EQ(share.lastFolder(), folder.path() / "share-outbox" / "20261223-185307-2");
  EXPECT_TRUE(Files::Exists(expected / "message.txt"));
  // The toast goes by itself, in real time.
  for (int i = 0; i < 5 * 60; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(engine.world().Find(kToastName), nullptr);
}

TEST_F(DesktopShareTest, APostThatCannotBeWrittenSaysSoAndOpensNothing) {
  DesktopShareService share(engine, {.openUrl = [this](const std::string& url) {
                              opened.push_back(url);
                              return true;
                            }});
  // The picture does not exist, so the post cannot be saved whole. The page must then stay closed
  // and no folder be reported, but the player still gets a toast.
  share.Post({ShareTarget::Twitter, "m", "l", (folder.path() / "missing.png").string()});
  EXPECT_TRUE(share.lastFolder().empty());
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(engine.log().Contains(LogLevel::Warning, "share not saved"));
  ASSERT_NE(engine.world().Find(kToastName), nullptr);
}

}  // namespace
}  // namespace mamori
