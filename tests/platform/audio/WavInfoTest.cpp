/*
 * Builds small WAV files byte by byte and checks the status and frame count that ReadWavInfo gives
 * for them. The helpers nest: Le writes the numbers, Format and Chunk assemble the parts, and Riff
 * wraps the finished chunks. Each case is written to disk and read back from there.
 */
#include "platform/audio/WavInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

// Lowest byte first, as RIFF stores numbers: Le(400, 2) gives 0x90 0x01.
std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// The stated size is separate from the body so that a case can promise more data than it holds. An
// odd body gets a pad byte that the size leaves out.
std::string Chunk(const std::string& id, const std::string& body, uint32_t statedSize) {
  return id + Le(statedSize, 4) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
std::string Chunk(const std::string& id, const std::string& body) {
  return Chunk(id, body, static_cast<uint32_t>(body.size()));
}

std::string Format(uint16_t encoding, int channels, int rate, int bits) {
  const int align = channels * bits / 8;
  return Le(encoding, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) + Le(bits, 2);
}

// The 4 counts the "WAVE" tag, which lies inside the RIFF size.
std::string Riff(const std::string& chunks) { return "RIFF" + Le(4 + chunks.size(), 4) + "WAVE" + chunks; }

TEST(WavInfoTest, MeasuresTheDataChunkInSampleFrames) {
  test::TempFolder folder;
  struct Case {
    const char* what;
    std::string bytes;
    WavInfo::Status status;
    int64_t frames;
  };
  const std::string stereo16 = Format(1, 2, 22050, 16);
  // The extensible header names its real encoding in its sub-format.
  const std::string extensible = Format(0xFFFE, 1, 8000, 32) + Le(22, 2) + Le(32, 2) + Le(0, 4) + Le(3, 2) +
                                 std::string(14, '\0');
  // Frames are data bytes divided by the bytes per frame. For stereo16 that is 4, so 400 bytes
  // make 100 frames, and the 42 bytes present under a stated 4000 make 10, the odd two being
  // dropped. Mono 32-bit float also takes 4, so 80 bytes make 20.
  const std::vector<Case> cases = {
      {"plain", Riff(Chunk("fmt ", stereo16) + Chunk("data", std::string(400, '\0'))), WavInfo::Status::Ok, 100},
      {"an odd chunk before the format is stepped over with its pad byte",
       Riff(Chunk("LIST", "abc") + Chunk("fmt ", stereo16) + Chunk("data", std::string(40, '\0'))),
       WavInfo::Status::Ok, 10},
      {"data cut short counts what is there",
       Riff(Chunk("fmt ", stereo16) + Chunk("data", std::string(42, '\0'), 4000)), WavInfo::Status::Ok, 10},
      {"float samples in an extensible header", Riff(Chunk("fmt ", extensible) + Chunk("data", std::string(80, '\0'))),
       WavInfo::Status::Ok, 20},
      {"ADPCM is left to a decoder", Riff(Chunk("fmt ", Format(2, 1, 8000, 4)) + Chunk("data", std::string(8, '\0'))),
       WavInfo::Status::OtherEncoding, 0},
      {"no data chunk", Riff(Chunk("fmt ", stereo16)), WavInfo::Status::Unreadable, 0},
      {"data before the format", Riff(Chunk("data", std::string(8, '\0')) + Chunk("fmt ", stereo16)),
       WavInfo::Status::Unreadable, 0},
      {"a format without channels", Riff(Chunk("fmt ", Format(1, 0, 8000, 16)) + Chunk("data", "abcd")),
       WavInfo::Status::Unreadable, 0},
      {"not RIFF: for a decoder", "OggS and more bytes", WavInfo::Status::NotWave, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = folder.path() / "clip.wav";
    test::WriteBytes(file, c.bytes);
    const WavInfo info = ReadWavInfo(file);
    EXPECT_EQ(info.status, c.status) << info.problem;
    if (c.status == WavInfo::Status::Ok) {
      EXPECT_EQ(info.frames, c.frames);
    }
    // An unreadable file must come with a reason, whose wording is left open.
    if (c.status == WavInfo::Status::Unreadable) {
      EXPECT_FALSE(info.problem.empty());
    }
  }
}

}  // namespace
}  // namespace mamori
