/*
 * Checks that skeleton JSON is read into the right structure and that bad input is reported with
 * the file and the exact field. The fixture skeleton serves as the known good text: one test reads
 * it whole, another breaks it in one place per case and compares the message. The last test goes
 * through a real file on disk, which is first missing, then good, then cut short.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

using Json = nlohmann::json;

// The DataError of reading the fixture with one change, or "" when it reads.
std::string ErrorWith(const std::string& pointer, const Json& value) {
  // Parsing afresh for each call keeps one case's change from leaking into the next. A discarded
  // value stands for "remove this field", since JSON null is itself a legal value here, as in the
  // attachment key that hides the eyes. Otherwise assigning through the pointer replaces the
  // field, or adds it when the object lacks it, which is how the unknown-field cases get in.
  Json json = Json::parse(test::kFixtureSkeleton);
  if (value.is_discarded())
    json[Json::json_pointer(pointer).parent_pointer()].erase(Json::json_pointer(pointer).back());
  else
    json[Json::json_pointer(pointer)] = value;
  // Only DataError counts as a reported problem; another kind of exception passes through and
  // fails the test.
  try {
    ReadSkeletonData(DataReader("fixture.json", json), ContentFolder(test::SkeletonTestContent()));
    return "";
  } catch (const DataError& e) {
    return e.what();
  }
}

TEST(SkeletonLoaderTest, TheFixtureReadsWithEveryPartInItsPlace) {
  const auto data = test::FixtureSkeleton();
  ASSERT_EQ(data->bones.size(), 3u);
  // Parents are stored as indices into the bone list: the hand's parent is the arm, at index 1.
  EXPECT_EQ(data->bones[2].parent, 1);
  ASSERT_EQ(data->slots.size(), 3u);
  EXPECT_EQ(data->slots[2].name, "eyes");
  ASSERT_EQ(data->skins.size(), 2u);
  EXPECT_EQ(data->skins[0].name, "default");
  // The keys are body, fist and open. The happy skin's "open" shares the default skin's key, so
  // swapping skins needs no new key.
  EXPECT_EQ(data->keyCount, 3) << "one name per slot, shared by both skins";
  // A negative index means no such animation, so this has to hold before the result is used as a
  // subscript.
  ASSERT_GE(data->FindAnimation("wave"), 0);
  const SkeletonAnimation& wave = data->animations[data->FindAnimation("wave")];
  EXPECT_TRUE(wave.loop);
  EXPECT_EQ(wave.duration, 2);
  const SkeletonAnimation& drop = data->animations[data->FindAnimation("drop")];
  EXPECT_FALSE(drop.loop);
  // The arm's last keys in "drop" are at 1 s, and that becomes the length.
  EXPECT_EQ(drop.duration, 1) << "without a duration: the last key's time";
}

// Each case makes one change to an otherwise good skeleton, so the message can come from that
// change alone. Paths in the messages use dots and brackets, so the pointer /bones/1/parent is
// reported as bones[1].parent.
TEST(SkeletonLoaderTest, EveryBrokenFieldIsNamedWithItsFile) {
  const Json kDrop = Json::value_t::discarded;
  struct Case {
    const char* pointer;
    // The new content of the field, or kDrop to remove it.
    Json value;
    const char* error;  // after "fixture.json: field "
  };
  // Some cases sit right on a rule's edge. "hand" does exist, but after the arm, and a parent must
  // come earlier in the list. A key at 0 s after another at 0 s fails because times must strictly
  // rise. A duration of 1 fails because the wave has keys up to 2 s. An attachment key with its
  // name removed is an error, whereas a null name is allowed.
  const Case cases[] = {
      {"/bones", Json::array(), "bones: needs at least one bone"},
      {"/bones/1/parent", "hand", "bones[1].parent: no bone \"hand\" before this one"},
      {"/bones/1/name", "root", "bones[1].name: a second bone named \"root\""},
      {"/bones/1/name", "", "bones[1].name: must not be empty"},
      {"/bones/2/scaleX", "2", "bones[2].scaleX: expected a number"},
      {"/slots/0/bone", "tail", "slots[0].bone: no bone \"tail\" in the skeleton"},
      {"/slots/1/colour", Json::array({1, 1, 1}), "slots[1].colour: unknown field"},
      {"/slots/1/color", Json::array({2, 0, 0}), "slots[1].color[0]: must be from 0 to 1, is 2"},
      {"/slots/1/color", Json::array({1, 1}), "slots[1].color: expected 3 or 4 numbers (r, g, b, a), has 2"},
      {"/slots/2/attachment", "closed", "slots[2].attachment: no skin gives slot \"eyes\" an attachment \"closed\""},
      {"/skins/happy/tail", Json::object(), "skins.happy.tail: no slot \"tail\" in the skeleton"},
      {"/skins/default/body/body/width", 0, "skins.default.body.body.width: must be above 0"},
      {"/skins/default/body/body/pivotX", 1.5, "skins.default.body.body.pivotX: must be from 0 to 1, is 1.5"},
      {"/skins/default/body/body/image", kDrop, "skins.default.body.body.image: must name an image"},
      {"/skins/default/body/body/image", "backend/none.svg",
       "skins.default.body.body.image: no such file \"backend/none.svg\" in the content folder"},
      {"/skins/default/body/body/image", "../secret.svg",
       "skins.default.body.body.image: \"../secret.svg\" must not climb out of the content folder"},
      {"/animations/wave/bones/leg", Json::object(), "animations.wave.bones.leg: no bone \"leg\" in the skeleton"},
      {"/animations/wave/bones/arm/rotate", Json::array(), "animations.wave.bones.arm.rotate: needs at least one key"},
      {"/animations/wave/bones/arm/rotate/1/time", 0,
       "animations.wave.bones.arm.rotate[1].time: must come after the key before it (at 0 s)"},
      {"/animations/wave/bones/arm/rotate/0/time", -1,
       "animations.wave.bones.arm.rotate[0].time: must be from 0 to 3600, is -1"},
      {"/animations/wave/bones/arm/rotate/0/curve", "bezier",
       "animations.wave.bones.arm.rotate[0].curve: must be \"linear\" or \"stepped\", is \"bezier\""},
      {"/animations/wave/bones/arm/rotate/0/angel", 3,
       "animations.wave.bones.arm.rotate[0].angel: unknown field (this record has time, curve, angle)"},
      {"/animations/wave/bones/arm/spin", Json::array(),
       "animations.wave.bones.arm.spin: unknown field (this record has rotate, translate, scale)"},
      {"/animations/wave/duration", 1, "animations.wave.duration: is shorter than the last key (at 2 s)"},
      {"/animations/wave/slots/mouth", Json::object(), "animations.wave.slots.mouth: no slot \"mouth\" in the skeleton"},
      {"/animations/wave/slots/eyes/attachment/0/name", "wink",
       "animations.wave.slots.eyes.attachment[0].name: no skin gives slot \"eyes\" an attachment \"wink\""},
      {"/animations/wave/slots/eyes/attachment/0/name", kDrop,
       "animations.wave.slots.eyes.attachment[0].name: missing"},
      {"/animations/wave/slots/eyes/color/1/color", Json::array({1, 1, 1, "a"}),
       "animations.wave.slots.eyes.color[1].color[3]: expected a number"},
      {"/animations/drop/loop", "no", "animations.drop.loop: expected true or false"},
  };
  for (const Case& c : cases) {
    const std::string what = ErrorWith(c.pointer, c.value);
    // Only the beginning is compared, so a message may go on with further detail. The pointer
    // printed on failure tells which case it was.
    EXPECT_THAT(what, ::testing::StartsWith(std::string("fixture.json: field ") + c.error)) << c.pointer;
  }
}

// The three stages use the same path in order, each write replacing what the stage before left
// there.
TEST(SkeletonLoaderTest, AFileIsNamedWhenItIsMissingOrNotJson) {
  test::TempFolder folder;
  // Images are looked up in the test content folder, while the skeleton file itself lies in the
  // temporary folder; the two need not be together.
  const ContentFolder content(test::SkeletonTestContent());
  const auto file = folder.path() / "neko.json";
  EXPECT_THROW(
      {
        try {
          // The inner catch checks the message and then throws again, because EXPECT_THROW has to
          // see the exception itself to check its type.
          LoadSkeletonData(file, content);
        } catch (const DataError& e) {
          EXPECT_THAT(e.what(), ::testing::HasSubstr(file.string() + ": file not found"));
          throw;
        }
      },
      DataError);

  test::WriteBytes(file, test::kFixtureSkeleton);
  const auto data = LoadSkeletonData(file, content);
  // Loaded from disk, the data remembers the full path it came from.
  EXPECT_EQ(data->file, file.string());
  EXPECT_EQ(data->slots.size(), 3u);

  // The text ends inside the slots array, so the error is expected to name the field being read,
  // not just the file.
  test::WriteBytes(file, R"({"bones": [{"name": "root"}], "slots": [)");
  try {
    LoadSkeletonData(file, content);
    // Reached only when loading did not throw, which would otherwise let the test pass without a
    // check.
    ADD_FAILURE() << "a broken file loads";
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), ::testing::StartsWith(file.string() + ": field slots"));
  }
}

}  // namespace
}  // namespace mamori
