/*
 * Turns characters into textured quads: a face is checked and parsed once, then each glyph is
 * rasterised on its first request at a given pixel size, packed into the font's atlas and cached
 * with its metrics. Packing fills horizontal shelves. When no room is left the atlas doubles in
 * height, and at its limit it is wiped and refilled. The cache, the shelf cursor and the atlas
 * pixels describe one another, so they must change together.
 */
#include "engine/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/ui/font_check.h"

namespace engine {

namespace {
constexpr int kStartAtlas = 512;
constexpr int kMaxAtlas = 2048;
constexpr int kPad = 1;  // empty texels around each glyph so linear filtering never bleeds
constexpr int kMaxPixelSize = 512;

// The size takes the low 16 bits, which kMaxPixelSize keeps it within, so keys cannot collide: 'A'
// (65) at 32 px gives 65 * 65536 + 32 = 4259872.
uint64_t GlyphKey(char32_t cp, int px) { return (static_cast<uint64_t>(cp) << 16) | static_cast<uint64_t>(px); }
}  // namespace

struct Font::Face {
  std::vector<unsigned char> bytes;  // stb_truetype reads from these for the font's whole life
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  float EmScale(float px) const { return stbtt_ScaleForMappingEmToPixels(&info, px); }
};

Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::FromFile(const std::string& file) {
  std::string bytes, error;
  if (!ReadResourceFile(file, bytes, error)) {
    LogErrorF("font {}: {} (check the path)", file, error);
    return nullptr;
  }
  if (std::string problem = FontProblem(bytes); !problem.empty()) {
    LogErrorF("font {}: {}; texts using it fall back to the other face", file, problem);
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  // The bytes must be in their final place before stbtt_InitFont, because info keeps a pointer
  // into them. Moving the unique_ptr later leaves the Face, and so that pointer, where it was.
  face->bytes.assign(bytes.begin(), bytes.end());
  int offset = face->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
    LogErrorF("font {}: not a TrueType face; texts using it draw nothing", file);
    return nullptr;
  }
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
  std::shared_ptr<Font> f(new Font());
  f->name_ = file;
  f->face_ = std::move(face);
  f->atlas_ = Texture::FromPixels(kStartAtlas, kStartAtlas,
                                  std::vector<uint8_t>(static_cast<size_t>(kStartAtlas) * kStartAtlas * 4, 0),
                                  "font atlas " + file);
  return f;
}

float Font::Ascent(float px) const { return static_cast<float>(face_->ascent) * face_->EmScale(px); }
float Font::Descent(float px) const { return static_cast<float>(face_->descent) * face_->EmScale(px); }
// Descent is negative, so subtracting it adds to the height. With 2048 units per em, ascent 1900,
// descent -500 and no gap, 32 px gives 2400 / 64 = 37.5 px.
float Font::LineHeight(float px) const {
  return static_cast<float>(face_->ascent - face_->descent + face_->lineGap) * face_->EmScale(px);
}

// Measures without touching the atlas, and takes fractional sizes that GetGlyph's whole-pixel
// cache does not.
float Font::Advance(char32_t cp, float px) const {
  if (cp == '\t') cp = ' ';
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, stbtt_FindGlyphIndex(&face_->info, static_cast<int>(cp)), &advance, &bearing);
  return static_cast<float>(advance) * face_->EmScale(px);
}

bool Font::HasGlyph(char32_t cp) const { return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(cp)) != 0; }

// Reserves a w by h cell, padding included, at the shelf cursor. With 500 of 512 texels used, a
// cell 20 wide opens a new shelf above the tallest cell of the old one. A failed call may already
// have closed the shelf; a retry after Grow carries on from there.
bool Font::Place(int w, int h, int& x, int& y) {
  const int W = atlas_->width, H = atlas_->height;
  if (w > W || h > H) return false;
  if (shelfX_ + w > W) {  // next shelf
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h > H) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

// Heights go 512, 1024, 2048, then it refuses; the width never changes. Glyph copies handed out
// earlier keep uv values for the old height (0.5 of 512 is 0.25 of 1024), while their pixelRect
// stays right. The generation does not change here.
bool Font::Grow() {
  const int W = atlas_->width, H = atlas_->height;
  if (H >= kMaxAtlas) return false;
  // Rows are bottom-up and shelves fill from row 0, so doubling the height keeps every glyph's
  // pixels where they are; only the normalised coordinates change.
  atlas_->pixels.resize(static_cast<size_t>(W) * static_cast<size_t>(H) * 8, 0);
  atlas_->height = H * 2;
  for (auto& [key, g] : glyphs_)
    g.uv = Vec4(g.pixelRect.x / static_cast<float>(W), g.pixelRect.y / static_cast<float>(atlas_->height),
                g.pixelRect.z / static_cast<float>(W), g.pixelRect.w / static_cast<float>(atlas_->height));
  atlas_->MarkChanged();
  return true;
}

// Keeps the grown size but invalidates every Glyph handed out before, since its texels are cleared
// and will be reused. The new generation is how holders of old quads can tell.
void Font::Reset() {
  glyphs_.clear();
  std::fill(atlas_->pixels.begin(), atlas_->pixels.end(), 0);
  shelfX_ = shelfY_ = shelfH_ = 0;
  ++generation_;
  atlas_->MarkChanged();
  LogInfoF("font {}: the glyph atlas is full at {} x {} and starts over (too many sizes or characters in use)", name_,
           atlas_->width, atlas_->height);
}

Glyph Font::GetGlyph(char32_t cp, int px) {
  px = std::clamp(px, 1, kMaxPixelSize);
  if (cp == '\t') cp = ' ';
  if (auto it = glyphs_.find(GlyphKey(cp, px)); it != glyphs_.end()) return it->second;

  const stbtt_fontinfo& info = face_->info;
  const float scale = face_->EmScale(static_cast<float>(px));
  const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
  Glyph g;
  // Index 0 is the face's missing-glyph slot. A space is exempt, so a face without one leaves a
  // gap instead of a box.
  g.missing = index == 0 && cp != ' ';
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * scale;

  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
  // The box is relative to the baseline with y pointing down, so y0 is negative for ink above it.
  // A space has an empty box and skips the atlas.
  int w = x1 - x0, h = y1 - y0;
  std::vector<unsigned char> bitmap;
  if (w > 0 && h > 0) {
    bitmap.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, index);
  } else if (g.missing) {
    // A face without a drawn missing-glyph shape: a hollow box, so an unsupported character is
    // visible rather than silently dropped.
    // It stays inside the face's missing-glyph advance, so line widths remain advance sums.
    const float room = g.advance > 0 ? g.advance : static_cast<float>(px) * 0.5f;
    // At 32 px with an advance of 20 the box is 16 wide, 22 high and 2 thick, starting 2 px in, so
    // it ends at 18.
    w = std::max(3, static_cast<int>(room * 0.8f));
    h = std::max(3, static_cast<int>(static_cast<float>(px) * 0.7f));
    const int t = std::max(1, px / 16);
    bitmap.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (x < t || y < t || x >= w - t || y >= h - t) bitmap[static_cast<size_t>(y * w + x)] = 255;
    x0 = static_cast<int>(room * 0.1f);
    y0 = -h;
  }

  if (w > 0 && h > 0) {
    int ax = 0, ay = 0;
    // Each failed try doubles the height, wipes a cache that holds something, or gives up on an
    // empty one, so the loop always ends.
    while (!Place(w + 2 * kPad, h + 2 * kPad, ax, ay)) {
      if (Grow()) continue;
      if (glyphs_.empty()) {  // a single glyph larger than the biggest atlas: advance only
        glyphs_[GlyphKey(cp, px)] = g;
        return g;
      }
      Reset();
    }
    // The cell includes the padding, but pixelRect and uv cover only the glyph itself.
    ax += kPad;
    ay += kPad;
    const int W = atlas_->width;
    for (int row = 0; row < h; ++row) {
      // Bitmap rows run top-down; the atlas stores rows bottom-up.
      const size_t dst = (static_cast<size_t>(ay + h - 1 - row) * static_cast<size_t>(W) + static_cast<size_t>(ax)) * 4;
      for (int col = 0; col < w; ++col) {
        uint8_t* p = &atlas_->pixels[dst + static_cast<size_t>(col) * 4];
        // Colour stays white and coverage goes into alpha, leaving the tint to the quad.
        p[0] = p[1] = p[2] = 255;
        p[3] = bitmap[static_cast<size_t>(row * w + col)];
      }
    }
    atlas_->MarkChanged();
    // Flips to y up and to the bottom edge: y0 = -20 with h = 25 reaches 5 px below the baseline,
    // so offset.y is -5.
    g.offset = Vec2(static_cast<float>(x0), static_cast<float>(-(y0 + h)));
    g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
    g.pixelRect = Vec4(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(w), static_cast<float>(h));
    // Read after Place has succeeded, because Grow may have changed the height in the loop above.
    const float fw = static_cast<float>(atlas_->width), fh = static_cast<float>(atlas_->height);
    g.uv = Vec4(g.pixelRect.x / fw, g.pixelRect.y / fh, g.pixelRect.z / fw, g.pixelRect.w / fh);
  }
  // Glyphs without ink are cached too, with zero size and only an advance.
  glyphs_[GlyphKey(cp, px)] = g;
  return g;
}

void Font::RequestCharacters(std::string_view utf8, int pixelSize) {
  for (char32_t c : DecodeUtf8(utf8)) GetGlyph(c, pixelSize);
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length; 0 marks a stray continuation byte or an impossible lead. E2
    // 82 AC has length 3 and builds 0x2, 0x82, then 0x20AC.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // For example, C0 80 decodes to 0, below the two-byte minimum of 0x80, and is rejected.
    if (ok && (cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Skipping one byte rather than the claimed length keeps valid text that follows: E2 82 41
      // yields two U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

void RegisterFontResources(Resources& resources) {
  resources.RegisterLoader<Font>({".ttf"},
                                 [](const std::string& file, const std::string&) { return Font::FromFile(file); });
}

}  // namespace engine
