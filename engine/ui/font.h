#pragma once
// Fonts: TrueType faces rasterised on demand with stb_truetype into one atlas texture per font, at
// the pixel size a text is drawn at (so small labels stay sharp). Faces load from assets/Font/NAME.ttf
// like any resource; texts without a font of their own use "Font/Default" (and "Font/Bold" for bold),
// so the assets folder must hold those two (the game ships DejaVu Sans, subset by tools/make_fonts.py).
// The machine's font folders are never read: the game looks the same wherever it runs.
//
// A character the face lacks (Chinese in DejaVu, for instance) draws as the face's missing-glyph
// box with the face's missing-glyph advance; nothing fails. Malformed UTF-8 bytes count as U+FFFD.
// The atlas grows when full (its Texture's Version changes, so the renderer re-uploads); if it
// cannot grow further it starts over and texts rebuild their quads the next frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class Resources;

struct Glyph {
  // Quad relative to the pen position on the baseline, in pixels (y up).
  Vec2 offset{0};
  Vec2 size{0};
  Vec4 uv{0};            // x, y, w, h in the atlas (0 … 1)
  float advance = 0;     // pixels
  bool missing = false;  // the face has no such character
  Vec4 pixelRect{0};     // x, y, w, h in the atlas, in pixels (rows bottom-up)
};

class Font {
 public:
  // Empty (with a log line naming the file) when the file is missing or not a TrueType face.
  static std::shared_ptr<Font> FromFile(const std::string& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  // Metrics at a size in pixels per em (a text's fontSize after canvas scaling).
  float Ascent(float pixelSize) const;
  float Descent(float pixelSize) const;  // negative: below the baseline
  float LineHeight(float pixelSize) const;
  float Advance(char32_t codepoint, float pixelSize) const;
  bool HasGlyph(char32_t codepoint) const;

  // Rasterises the glyph at the size when not yet in the atlas. A copy: later glyphs may move the
  // cache.
  Glyph GetGlyph(char32_t codepoint, int pixelSize);
  // Rasterises every character of `utf8` at the size, so a later layout does not grow the atlas.
  void RequestCharacters(std::string_view utf8, int pixelSize);

  const TexturePtr& atlas() const { return atlas_; }
  // Changes when the atlas starts over (every cached glyph position is then invalid).
  uint64_t generation() const { return generation_; }

 private:
  Font();
  struct Face;
  bool Place(int w, int h, int& x, int& y);
  bool Grow();
  void Reset();

  std::string name_;
  std::unique_ptr<Face> face_;
  TexturePtr atlas_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  uint64_t generation_ = 1;
};
using FontPtr = std::shared_ptr<Font>;

// Decodes UTF-8 (malformed bytes become U+FFFD, one per byte).
std::u32string DecodeUtf8(std::string_view utf8);

// Registers ".ttf" as the Font loader. A face is read on its first use; a missing one is an empty
// result with the resources' log line naming the path.
void RegisterFontResources(Resources& resources);

}  // namespace engine
