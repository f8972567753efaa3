// The names players read and the scenes other code opens: the speakers as
// the label shows them, the stage places, and the story scenes' names.
#include <gtest/gtest.h>

#include "story/CharaPos.h"
#include "story/StorySceneNames.h"
#include "story/TalkChara.h"

namespace mamori {
namespace {

TEST(StoryNamesTest, EverySpeakerShowsItsOwnName) {
  // The order here is the enum's order: position i is cast to TalkChara, so ナレーション stands for 0
  // and ハカセ for 12. A speaker added to the enum needs its name at the same position.
  const char* names[] = {"ナレーション", "ぽぷりん", "ぴこりん", "ダイスケ", "ヨシエ",       "ホシカゲ", "イワオ",
                         "メロンパン",   "ベネディクト", "XXXX",    "一行",     "異星人ミナミ", "ハカセ"};
  // Stops the test on a length mismatch, because the loop below indexes names up to
  // kTalkCharaCount.
  ASSERT_EQ(std::size(names), static_cast<size_t>(kTalkCharaCount));
  for (int i = 0; i < kTalkCharaCount; ++i) {
    EXPECT_EQ(TalkCharaName(static_cast<TalkChara>(i)), names[i]) << i;
    EXPECT_EQ(TalkCharaFromName(names[i]), static_cast<TalkChara>(i)) << names[i];
  }
  EXPECT_EQ(TalkCharaName(TalkChara::異星人ミナミ), "異星人ミナミ");
  // The thirteen names fill 0 to 12, so 13 is the first value past the end and -1 the last before
  // the start. Both give an empty name.
  EXPECT_EQ(TalkCharaName(static_cast<TalkChara>(13)), "");
  EXPECT_EQ(TalkCharaName(static_cast<TalkChara>(-1)), "");
  EXPECT_FALSE(TalkCharaFromName("ねこ").has_value());
}

TEST(StoryNamesTest, EachPlaceHasItsRootAndOffset) {
  const struct {
    CharaPos pos;
    const char* name;
    int root;
    float x;
  } places[] = {{CharaPos::Center, "Center", 0, 0},
                {CharaPos::Left, "Left", 1, -400},
                {CharaPos::LeftInside, "LeftInside", 2, -150},
                {CharaPos::Right, "Right", 3, 400},
                {CharaPos::RightInside, "RightInside", 4, 150}};
  for (const auto& p : places) {
    const auto place = PlaceOf(p.pos);
    ASSERT_TRUE(place.has_value()) << p.name;
    EXPECT_EQ(place->root, p.root) << p.name;
    EXPECT_EQ(place->localPosition, glm::vec3(p.x, 0, 0)) << p.name;
    EXPECT_EQ(CharaPosName(p.pos), p.name);
    EXPECT_EQ(CharaPosFromName(p.name), p.pos);
  }
  // A value without a place comes back as an empty optional, which the player has to handle before
  // it picks a root.
  EXPECT_FALSE(PlaceOf(static_cast<CharaPos>(5)).has_value());
  EXPECT_FALSE(PlaceOf(static_cast<CharaPos>(-1)).has_value());
}

TEST(StoryNamesTest, TheStoryScenesAreTheOpeningFiveBetweenAndTheEnding) {
  EXPECT_EQ(StorySceneNames(), (std::vector<std::string>{"Story_Opening", "Story_05", "Story_10", "Story_15",
                                                         "Story_20", "Story_25", "Story_Ending"}));
  // Only some stages lead into a story, and the last one leads to the ending instead of a
  // "Story_30".
  EXPECT_EQ(StorySceneAfter("Stage_30"), "Story_Ending");
  EXPECT_EQ(StorySceneAfter("Stage_15"), "Story_15");
  EXPECT_EQ(StorySceneAfter("Stage_01"), "");
  // The number must have two digits: "Stage_5" finds nothing although Story_05 exists.
  EXPECT_EQ(StorySceneAfter("Stage_5"), "");
}

}  // namespace
}  // namespace mamori
