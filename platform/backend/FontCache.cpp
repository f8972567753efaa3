#include "platform/backend/FontCache.h"

#include "platform/backend/LineBreak.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/Log.h"
#include "platform/core/Quote.h"

namespace mamori {
namespace {

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// What keeps `path` from being read as a font file; empty when nothing does.
// A FIFO or a device is never opened: reading one could block or never end.
std::string FileProblem(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return "does not exist";
  if (ec) return "cannot be looked at (" + ec.message() + ")";
  if (std::filesystem::is_directory(status)) return "is a folder, not a font file";
  if (!std::filesystem::is_regular_file(status)) return "is not a regular file";
  if (::access(path.c_str(), R_OK) != 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
  return {};
}

// fontconfig's list of fonts that cover Japanese: "path|index" per line.
std::optional<FontFile> AskFontconfig() {
  FILE* pipe = popen("fc-list :lang=ja -f '%{file}|%{index}\\n' 2>/dev/null", "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);

  std::vector<FontFile> found;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    start = end + 1;
    size_t bar = line.rfind('|');
    if (bar == std::string::npos) continue;
    FontFile f{line.substr(0, bar), std::atol(line.c_str() + bar + 1)};
    if (IsFile(f.path)) found.push_back(std::move(f));
  }
  if (found.empty()) return std::nullopt;
  // The listing's order is not stable; pick the same font on every run.
  return *std::min_element(found.begin(), found.end(), [](const FontFile& a, const FontFile& b) {
    return a.path != b.path ? a.path < b.path : a.face < b.face;
  });
}

// The path, quoted, and where it came from when that was the environment.
std::string Named(const FontFile& file) {
  const char* env = std::getenv("MAMORI_FONT");
  return Quote(file.path) + (env && file.path == env ? " (from MAMORI_FONT)" : "");
}

// Puts white text of `from` into `to` at (x, y), keeping the stronger alpha
// where lines touch (a descender above the next line's top), and straight
// alpha for colouring by modulation. Both ARGB8888.
void CopyWhiteText(const SDL_Surface* from, SDL_Surface* to, int x, int y) {
  for (int row = 0; row < from->h; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= to->h) continue;
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from->pixels) + row * from->pitch);
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to->pixels) + ty * to->pitch);
    for (int col = 0; col < from->w; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= to->w) continue;
      if ((src[col] >> 24) > (dst[tx] >> 24)) dst[tx] = src[col];
    }
  }
}

}  // namespace

const std::vector<FontFile>& KnownJapaneseFonts() {
  static const std::vector<FontFile> fonts = {
#ifdef __EMSCRIPTEN__
      // The page's data package: the game's own characters cut out of IPA Gothic.
      {"/fonts/mamori-ja.ttf", 0},
#endif
      {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 0},
      {"/usr/share/fonts/truetype/fonts-japanese-gothic.ttf", 0},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0},
  };
  return fonts;
}

std::optional<FontFile> FindJapaneseFont() {
  if (const char* env = std::getenv("MAMORI_FONT"); env && *env) return FontFile{env, 0};
  for (const FontFile& f : KnownJapaneseFonts())
    if (IsFile(f.path)) return f;
  return AskFontconfig();
}

FontCache::FontCache(Log& log, std::optional<FontFile> file) : log_(log), file_(std::move(file)) {
  if (!file_) file_ = FindJapaneseFont();
}

FontCache::~FontCache() {
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

void FontCache::Fail(const std::string& why) {
  failed_ = true;
  log_.Error(why + "; install the Debian package " + kFontPackage + "; text is not drawn");
}

bool FontCache::Available() {
  if (checked_) return !failed_;
  checked_ = true;
  if (!libraries_.ttfError().empty()) {
    Fail("SDL_ttf did not start (" + libraries_.ttfError() + ")");
  } else if (!file_) {
    std::string looked;
    for (const FontFile& f : KnownJapaneseFonts()) looked += f.path + ", ";
    Fail("no Japanese font found (looked at " + looked + "and asked fontconfig for :lang=ja)");
  } else if (std::string problem = FileProblem(file_->path); !problem.empty()) {
    Fail("font file " + Named(*file_) + " " + problem);
  } else {
    // Opened once here, so that a file SDL_ttf cannot read is found before any text is laid out.
    Font(kProbePixelSize);
  }
  return !failed_;
}

TTF_Font* FontCache::Font(int pixelSize) {
  if (!Available()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;

  // SDL_ttf sizes are points at 72 dpi, which are pixels.
  TTF_Font* font = TTF_OpenFontIndex(file_->path.c_str(), pixelSize, file_->face);
  if (!font) {
    Fail("font file " + Named(*file_) + " is not a font SDL_ttf can open (face " + std::to_string(file_->face) +
         ": " + TTF_GetError() + ")");
    return nullptr;
  }
  // Full hinting snaps thin horizontal strokes (an underscore) to nothing at some sizes; light keeps them.
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (fonts_.size() >= kMaxOpenSizes) {
    TTF_CloseFont(fonts_[openOrder_.front()]);
    fonts_.erase(openOrder_.front());
    openOrder_.erase(openOrder_.begin());
  }
  fonts_[pixelSize] = font;
  openOrder_.push_back(pixelSize);
  return font;
}

int FontCache::Width(std::string_view text, int pixelSize) {
  TTF_Font* font = text.empty() ? nullptr : Font(pixelSize);
  if (!font) return 0;
  int widest = 0;
  for (size_t start = 0; start <= text.size();) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    const std::string line(text.substr(start, nl - start));
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    start = nl + 1;
  }
  return widest;
}

SDL_Surface* FontCache::Render(const std::string& text, int pixelSize, int wrapWidth, TextHAlign align,
                               int visibleCharacters, float lineSpacing) {
  if (text.empty() || visibleCharacters == 0) return nullptr;
  TTF_Font* font = Font(pixelSize);
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, align == TextHAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                : align == TextHAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_LEFT);
  // Our own breaks (Japanese punctuation rules), then SDL_ttf only splits at line feeds.
  const std::string lines = wrapWidth > 0 ? BreakLines(text, wrapWidth, [font](std::string_view piece) {
    int w = 0, h = 0;
    std::string s(piece);
    return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? w : 0;
  })
                                          : text;
  const int fontSkip = TTF_FontLineSkip(font);
  const int skip = std::max(1, static_cast<int>(std::lround(fontSkip * lineSpacing)));
  if (visibleCharacters > 0)
    return RenderRevealed(font, lines, RevealedLines(text, lines, static_cast<size_t>(visibleCharacters)), align,
                          skip);
  // SDL_ttf knows only the font's own line skip; other spacings are laid out here.
  if (skip != fontSkip) return RenderRevealed(font, lines, lines, align, skip);
  return TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), SDL_Color{255, 255, 255, 255}, 0);
}

// Each line's shown part is drawn on its own at the place of its whole line,
// as SDL_ttf places wrapped lines: `skip` pixels apart, aligned in the widest.
SDL_Surface* FontCache::RenderRevealed(TTF_Font* font, std::string_view lines, std::string_view shown,
                                       TextHAlign align, int skip) {
  auto split = [](std::string_view s) {
    std::vector<std::string> out;
    for (size_t start = 0;;) {
      size_t nl = s.find('\n', start);
      out.emplace_back(s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
      if (nl == std::string_view::npos) return out;
      start = nl + 1;
    }
  };
  const std::vector<std::string> whole = split(lines);
  const std::vector<std::string> part = split(shown);
  std::vector<int> widths(whole.size(), 0);
  for (size_t i = 0; i < whole.size(); ++i) {
    int h = 0;
    if (!whole[i].empty()) TTF_SizeUTF8(font, whole[i].c_str(), &widths[i], &h);
  }
  const int width = *std::max_element(widths.begin(), widths.end());
  // As SDL_ttf sizes a wrapped text: its last row as tall as the whole text measured on one row,
  // which takes in a glyph that reaches below the font's descent.
  int all = 0, rowHeight = TTF_FontHeight(font);
  TTF_SizeUTF8(font, std::string(lines).c_str(), &all, &rowHeight);
  const int height = static_cast<int>(whole.size() - 1) * skip + rowHeight;
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, 0);
  for (size_t i = 0; i < part.size() && i < whole.size(); ++i) {
    if (part[i].empty()) continue;
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, part[i].c_str(), SDL_Color{255, 255, 255, 255});
    if (!line) continue;
    const int x = align == TextHAlign::Center ? (width - widths[i]) / 2
                  : align == TextHAlign::Right ? width - widths[i]
                                               : 0;
    if (line->format->format == SDL_PIXELFORMAT_ARGB8888) CopyWhiteText(line, out, x, static_cast<int>(i) * skip);
    SDL_FreeSurface(line);
  }
  return out;
}

}  // namespace mamori
