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
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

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

  uint64_t Version() const { return version_; }
  void MarkChanged() { ++version_; }
  // GL name once uploaded by the renderer (0 before). Owned by the renderer's cache.
  uint32_t glName = 0;

  static std::shared_ptr<Texture> FromPixels(int w, int h, std::vector<uint8_t> rgba, std::string name = {});
  static std::shared_ptr<Texture> White();  // 1 × 1 white, shared

 private:
  uint64_t version_ = 1;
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
