#pragma once
// The Japanese font, found on the machine at run time and opened by SDL2_ttf
// once per pixel size, and the text surfaces it renders. Owned by a backend.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/SdlLibraries.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace mamori {

class Log;

struct FontFile {
  std::string path;
  long face = 0;  // index inside a collection (.ttc)
  bool operator==(const FontFile&) const = default;
};

// The fonts looked for, in order, before asking fontconfig.
const std::vector<FontFile>& KnownJapaneseFonts();
// $MAMORI_FONT, else the first known font that exists, else the first font
// fontconfig lists as covering Japanese. Empty when there is none.
std::optional<FontFile> FindJapaneseFont();

// The package that provides a known font.
inline constexpr const char* kFontPackage = "fonts-ipafont-gothic";

enum class TextHAlign { Left, Center, Right };

class FontCache {
 public:
  // Without `file` the font is searched for with FindJapaneseFont.
  explicit FontCache(Log& log, std::optional<FontFile> file = std::nullopt);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Whether text can be drawn: the font file is a readable regular file that
  // SDL_ttf opens. The first failure is logged once, naming the font, what is
  // wrong with it and the package to install; text is skipped from then on.
  bool Available();
  const std::optional<FontFile>& file() const { return file_; }

  // The font at this size in pixels (clamped to 1..kMaxPixelSize); null when unavailable.
  TTF_Font* Font(int pixelSize);

  // White text with straight alpha (colour it by modulation), lines wrapped
  // at `wrapWidth` pixels (0: only at line breaks) and aligned inside the
  // widest line. With `visibleCharacters` 0 or more only that many code
  // points from the start are drawn, on a surface of the whole text's size
  // where the whole text would put them. Lines are `lineSpacing` times the
  // font's line skip apart. Null for empty text, nothing visible or when no
  // font is available; the caller frees it.
  SDL_Surface* Render(const std::string& text, int pixelSize, int wrapWidth, TextHAlign align,
                      int visibleCharacters = -1, float lineSpacing = 1);

  // The width in pixels of the widest line of `text` (lines end at line
  // feeds) at this size; 0 when no font is available.
  int Width(std::string_view text, int pixelSize);

  static constexpr int kMaxPixelSize = 512;
  static constexpr int kProbePixelSize = 24;  // the size Available() opens the font at
  static constexpr size_t kMaxOpenSizes = 16;

 private:
  void Fail(const std::string& why);
  SDL_Surface* RenderRevealed(TTF_Font* font, std::string_view lines, std::string_view shown, TextHAlign align,
                              int skip);

  SdlLibraries libraries_;
  Log& log_;
  std::optional<FontFile> file_;
  bool failed_ = false;
  bool checked_ = false;
  std::map<int, TTF_Font*> fonts_;  // by pixel size
  std::vector<int> openOrder_;      // oldest first, for closing when too many are open
};

}  // namespace mamori
