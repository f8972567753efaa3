/*
 * Holds ReadOggInfo to an exact length for a shipped loop and to the right status for files that
 * are broken or in another format. The cut and patched files are made from one good shipped sound,
 * so each differs from a readable file in one known way.
 */
#include "platform/audio/OggInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/audio/TestWav.h"

namespace mamori {
namespace {

// Reads the whole file as raw bytes; a file that cannot be opened comes back as an empty string.
std::string Shipped(const std::string& name) {
  std::ifstream in(std::filesystem::path(MAMORI_SOURCE_DIR) / "content" / "sounds" / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(OggInfo, AShippedLoopIsMeasuredFromItsLastPage) {
  const WavInfo info = ReadOggInfo(std::filesystem::path(MAMORI_SOURCE_DIR) / "content/sounds/bgm_story.ogg");
  ASSERT_EQ(info.status, WavInfo::Status::Ok) << info.problem;
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.frequency, 22050);
  EXPECT_EQ(info.frames, 32 * 22050);  // its eight passes of four seconds, to the sample
}

TEST(OggInfo, DamagedOrForeignFilesSayWhatTheyAre) {
  testing::TestWavFolder files;
  const std::string ogg = Shipped("se_clear.ogg");
  // Stops here if the sound is missing, since the replacements below need to find their patterns
  // in it.
  ASSERT_GT(ogg.size(), 200u);
  // The search starts at offset 4 to step over the first page's own "OggS" at offset 0.
  std::string header = ogg;
  // The second page's capture pattern: the walk cannot find the page.
  header.replace(header.find("OggS", 4), 4, "Oggs");
  // Seven bytes replace seven, so page sizes and offsets stay as they were and only the codec's
  // name changes.
  std::string opus = ogg;
  opus.replace(opus.find("\x01vorbis"), 7, "OpusHea");
  struct Case {
    std::string what, bytes;
    WavInfo::Status status;
  };
  // The ten-byte piece still begins with "OggS", so it counts as a damaged Ogg file, while text
  // and an empty file are not taken for Ogg at all.
  const std::vector<Case> cases = {
      {"whole", ogg, WavInfo::Status::Ok},
      {"cut short", ogg.substr(0, ogg.size() - 300), WavInfo::Status::Unreadable},
      {"cut in a page header", ogg.substr(0, 10), WavInfo::Status::Unreadable},
      {"a broken page", header, WavInfo::Status::Unreadable},
      {"another codec", opus, WavInfo::Status::OtherEncoding},
      {"text", "these are not samples", WavInfo::Status::NotWave},
      {"empty", "", WavInfo::Status::NotWave},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WavInfo info = ReadOggInfo(files.WriteBytes("clip.ogg", c.bytes));
    EXPECT_EQ(info.status, c.status) << info.problem;
    if (c.status != WavInfo::Status::Ok) {
      EXPECT_FALSE(info.problem.empty());
    }
  }
  // A file that does not exist is Unreadable, unlike an empty one, which is NotWave.
  EXPECT_EQ(ReadOggInfo(files.dir() / "nothing.ogg").status, WavInfo::Status::Unreadable);
}

}  // namespace
}  // namespace mamori
