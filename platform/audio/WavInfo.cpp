/*
 * Walks a WAVE file's chunks in order and works out its length in sample frames without reading
 * the samples. The format chunk supplies the block size that the data chunk's byte count is
 * divided by, so it has to come first. Reading stops at the first data chunk, at an encoding other
 * than PCM or float, or at the first problem. Failures leave through Fail, which keeps the default
 * Unreadable status unless the caller changes it.
 */
#include "platform/audio/WavInfo.h"

#include <array>
#include <cstring>
#include <fstream>

namespace mamori {
namespace {

uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

WavInfo Fail(std::string why) {
  WavInfo info;
  info.problem = std::move(why);
  return info;
}

}  // namespace

WavInfo ReadWavInfo(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail("cannot open the file");
  std::array<unsigned char, 12> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size()) || std::memcmp(head.data(), "RIFF", 4) != 0 ||
      std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
    WavInfo other = Fail("not a RIFF WAVE file");
    other.status = WavInfo::Status::NotWave;
    return other;
  }
  WavInfo info;
  bool haveFormat = false;
  int blockAlign = 0;
  std::array<unsigned char, 8> chunk{};
  while (in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
    const uint32_t size = Le32(chunk.data() + 4);
    if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
      if (size < 16) return Fail("its format chunk is too short");
      std::array<unsigned char, 40> fmt{};
      // Capped at the 40-byte buffer, so an oversized chunk cannot overrun it; the rest is skipped
      // below.
      const std::streamsize take = std::min<std::streamsize>(size, fmt.size());
      if (!in.read(reinterpret_cast<char*>(fmt.data()), take)) return Fail("it ends inside its format chunk");
      uint16_t encoding = Le16(fmt.data());
      // The field occupies bytes 24 and 25, hence the 26. A shorter extensible chunk keeps 0xFFFE
      // and is reported as OtherEncoding.
      if (encoding == kExtensible && take >= 26) encoding = Le16(fmt.data() + 24);  // the sub-format's first field
      info.channels = Le16(fmt.data() + 2);
      info.frequency = static_cast<int>(Le32(fmt.data() + 4));
      blockAlign = Le16(fmt.data() + 12);
      const int bits = Le16(fmt.data() + 14);
      if (encoding != kPcm && encoding != kFloat) {
        info.status = WavInfo::Status::OtherEncoding;
        info.problem = "encoding " + std::to_string(encoding);
        return info;
      }
      if (info.channels <= 0 || info.frequency <= 0 || bits <= 0 || blockAlign <= 0)
        return Fail("its format has no channels, rate or sample size");
      haveFormat = true;
      // Chunks are padded to even length: a size of 41 leaves 1 unread byte plus 1 pad byte, so 2
      // are skipped.
      in.seekg(static_cast<std::streamoff>(size - take + (size & 1)), std::ios::cur);
    } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
      if (!haveFormat) return Fail("its data comes before its format");
      // A data chunk cut short is measured by what is there, as players do.
      const std::streamoff start = in.tellg();
      in.seekg(0, std::ios::end);
      const std::streamoff available = in.tellg() - start;
      const int64_t bytes = std::min<int64_t>(size, available);
      // Division drops a partial last frame: 403 bytes at 4 per frame give 100.
      info.frames = bytes / blockAlign;
      info.status = WavInfo::Status::Ok;
      return info;
    } else {
      // Widened before the pad is added, so a size near the 32-bit limit cannot wrap. Seeking past
      // the end makes the next header read fail, which ends the loop.
      in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
    }
  }
  return Fail(haveFormat ? "it has no data chunk" : "it has no format chunk");
}

}  // namespace mamori
