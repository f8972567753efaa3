/*
 * Reads the whole file into memory and walks it page by page, checking that each page fits in the
 * bytes left before using its contents. The first page must hold the Vorbis identification header,
 * which gives channels and rate and fixes the serial number to follow. Later pages with that
 * serial update the granule position and the end mark, and the last position becomes the frame
 * count.
 */
#include "platform/audio/OggInfo.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace mamori {
namespace {

uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
// Eight bytes of 0xFF come out as -1, which the page loop relies on.
int64_t Le64(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int64_t>(v);
}

WavInfo Fail(std::string why, WavInfo::Status status = WavInfo::Status::Unreadable) {
  WavInfo info;
  info.status = status;
  info.problem = std::move(why);
  return info;
}

constexpr size_t kPageHeader = 27;

}  // namespace

WavInfo ReadOggInfo(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail("cannot open the file");
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0)
    return Fail("not an Ogg file", WavInfo::Status::NotWave);

  WavInfo info;
  // Page by page: each says how long it is, so a cut shows as a page that runs past the end.
  size_t at = 0;
  uint32_t serial = 0;
  int64_t granule = -1;
  bool first = true, ended = false;
  while (at < bytes.size()) {
    if (bytes.size() - at < kPageHeader || std::memcmp(bytes.data() + at, "OggS", 4) != 0)
      return Fail("a page is damaged at byte " + std::to_string(at));
    const unsigned char* page = bytes.data() + at;
    const size_t segments = page[26];
    if (bytes.size() - at < kPageHeader + segments) return Fail("the file is cut short");
    size_t body = 0;
    // One length byte per segment: 255, 255 and 10 make a body of 520 bytes, and with 27 + 3
    // before it a page of 550.
    for (size_t i = 0; i < segments; ++i) body += page[kPageHeader + i];
    const size_t size = kPageHeader + segments + body;
    if (bytes.size() - at < size) return Fail("the file is cut short");
    const unsigned char* packet = page + kPageHeader + segments;
    if (first) {
      serial = Le32(page + 14);
      // The identification header: 1, "vorbis", version, channels, rate.
      if (body < 16 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0)
        return Fail("not a Vorbis stream", WavInfo::Status::OtherEncoding);
      info.channels = packet[11];
      // A rate beyond int's range turns negative here, so the next check refuses it.
      info.frequency = static_cast<int>(Le32(packet + 12));
      if (info.channels == 0 || info.frequency <= 0) return Fail("its Vorbis header has no channels or rate");
      first = false;
    } else if (Le32(page + 14) == serial) {
      // -1 marks a page where no packet ends.
      if (const int64_t g = Le64(page + 6); g >= 0) granule = g;
      if (page[5] & 4) ended = true;
    }
    at += size;
  }
  // A file cut exactly between two pages passes the size checks above; the missing end mark gives
  // it away.
  if (!ended || granule < 0) return Fail("the stream has no last page");
  info.status = WavInfo::Status::Ok;
  info.frames = granule;
  return info;
}

}  // namespace mamori
