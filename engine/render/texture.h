#pragma once
// Textures and sprites. A Texture is a resource (PNG through stb: "Sprite/coin" loads
// assets/Sprite/coin.png) whose pixels stay on the CPU until the renderer uploads them on first use,
// so textures can be loaded and measured without a GL context (tests, headless runs without
// rendering). A picture read from a file is never edited, so once uploaded its CPU pixels are freed
// (`releasePixelsAfterUpload`); the renderer then keeps its GPU copy for as long as the Texture
// lives. A Sprite is a rectangle of a texture with an optional nine-slice border.
//
// Nine-slice borders are authored beside the picture: "Sprite/panel" reads assets/Sprite/panel.png
// and, when it exists, assets/Sprite/panel.png.json with {"border": [left, bottom, right, top]} in
// texture pixels (tools/README.md lists each sprite's numbers). Without that file the sprite has no
// border and a sliced image draws it stretched. A damaged sidecar is logged and ignored.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A rectangle of texels: columns x0 <= x < x1, rows y0 <= y < y1 (rows bottom-up, like the pixels).
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const TexelRect&) const = default;
};

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGBA8, rows bottom-up (GL order); may be released after upload
  bool linearFilter = true;
  bool repeat = false;
  // Set by the file loaders. The renderer frees `pixels` after uploading a texture that has this set
  // and is held by a shared_ptr (it needs to see the texture die to drop its GPU copy, which is now
  // the only one); with the pixels gone, another renderer draws it white, and an edit means setting
  // new pixels and MarkChanged. Textures whose pixels are edited (a font atlas) leave it unset.
  bool releasePixelsAfterUpload = false;
  // The file the pixels were read from (set by the file loaders, empty otherwise). A renderer that
  // must upload a texture whose pixels were freed (a new renderer after a lost GL context, another
  // renderer of the process) reads them from here again instead of drawing it white.
  std::string sourceFile;
  // Reads `pixels` from `sourceFile` again; false (and a log line) when there is none, it cannot
  // be read, or it no longer holds a picture of this size. The version stays: the picture is the
  // same one.
  bool ReloadPixels();

  uint64_t Version() const { return version_; }
  // Edited pixels may reach anywhere, so the measured opaque area is forgotten too.
  void MarkChanged() {
    ++version_;
    opaqueArea_.reset();
  }

  // The bounding rectangle of the texels whose alpha is not zero (empty for an invisible picture),
  // as last measured from `pixels`. The overlay leaves the rest of a quad undrawn: those texels
  // change nothing under straight alpha blending, and on a software renderer every covered pixel
  // costs. The file loaders measure it while the pixels are still here (they may be freed once
  // uploaded); unknown otherwise, and after MarkChanged, and then quads are drawn whole.
  const std::optional<TexelRect>& opaqueArea() const { return opaqueArea_; }
  // Scans `pixels` (nothing is measured when they do not hold width × height texels).
  void MeasureOpaqueArea();
  // GL name once uploaded by the renderer (0 before). Owned by the renderer's cache.
  uint32_t glName = 0;

  static std::shared_ptr<Texture> FromPixels(int w, int h, std::vector<uint8_t> rgba, std::string name = {});
  static std::shared_ptr<Texture> White();  // 1 × 1 white, shared

 private:
  uint64_t version_ = 1;
  std::optional<TexelRect> opaqueArea_;
};
using TexturePtr = std::shared_ptr<Texture>;

struct Sprite {
  TexturePtr texture;
  Vec4 rect{0, 0, 0, 0};    // x, y, width, height in texture pixels (0 size: the whole texture)
  Vec4 border{0, 0, 0, 0};  // nine-slice insets in pixels: left, bottom, right, top
  float pixelsPerUnit = 1;

  Vec2 Size() const;  // rect size, or the texture size
};
using SpritePtr = std::shared_ptr<Sprite>;

class Resources;

// Decodes a PNG (or any format stb_image reads) into RGBA8 rows bottom-up. Empty (with a log line
// naming the file) when the file is missing or not an image.
TexturePtr LoadTextureFile(const std::string& file);
// The largest picture side read (a header may claim any size; 8192² RGBA is 256 MB).
inline constexpr int kMaxTextureSide = 8192;
// The same from the file's bytes; `name` appears in log lines.
TexturePtr LoadTextureMemory(std::string_view bytes, const std::string& name);
// Applies the nine-slice sidecar text {"border": [left, bottom, right, top]} to `sprite`; false
// (logged with `name`, border untouched) when it is damaged or wider than the picture.
bool ReadSpriteBorder(std::string_view text, const std::string& name, Sprite& sprite);
// The whole texture of `file` as a sprite, with the border from "FILE.json" when present.
SpritePtr LoadSpriteFile(const std::string& file);
// A sprite covering all of `texture` (no border); empty for an empty texture.
SpritePtr SpriteFromTexture(TexturePtr texture);
// Registers ".png" as the loader of Texture and Sprite resources. Idempotent.
void RegisterTextureLoaders(Resources& resources);

}  // namespace engine
