/*
 * Turns picture files into textures with bottom-up RGBA8 rows, and textures into sprites. A load
 * goes from file to bytes, through the size and format checks, to decoded and flipped pixels, and
 * ends in Texture::FromPixels, which makes sure that the pixel count matches the size. Sprites
 * wrap a shared texture and may take a border from a JSON file beside the picture. Failures are
 * logged and give null, except a bad border, which costs only the border.
 */
#include "engine/render/texture.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/path_check.h"
#include "engine/core/resources.h"
#include "engine/render/asset_prefetch.h"
#include "engine/render/png_check.h"

namespace engine {

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint8_t> rgba, std::string name) {
  // The signs are tested first, because a negative side cast to size_t would become a huge number.
  // The product is taken in size_t so that it does not overflow int.
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    LogErrorF("Texture::FromPixels(\"{}\"): {} x {} needs {} bytes of RGBA, got {}; no texture made", name, w, h,
              static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4, rgba.size());
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = w;
  t->height = h;
  t->pixels = std::move(rgba);
  return t;
}

// Made on the first call and shared by every caller, so a change to its pixels or flags would show
// wherever it is used.
std::shared_ptr<Texture> Texture::White() {
  static const std::shared_ptr<Texture> white = FromPixels(1, 1, {255, 255, 255, 255}, "white");
  return white;
}

// Trims each row from both ends to its first and last texel with alpha, and grows one rectangle
// around them. In a row with alphas 0, 9, 9, 0, first is 1 and last is 2, which gives columns 1 to
// 3 with the end excluded.
void Texture::MeasureOpaqueArea() {
  opaqueArea_.reset();
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return;
  // Starts inside out, so the first row with a visible texel sets all four edges through min and
  // max.
  TexelRect r{width, height, 0, 0};
  const uint8_t* px = pixels.data();
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = px + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    int first = 0;
    while (first < width && row[first * 4 + 3] == 0) ++first;
    // Besides skipping a clear row, this guarantees that the backward scan below meets a visible
    // texel and stops inside the row.
    if (first == width) continue;
    int last = width - 1;
    while (row[last * 4 + 3] == 0) --last;
    r.x0 = std::min(r.x0, first);
    r.x1 = std::max(r.x1, last + 1);
    r.y0 = std::min(r.y0, y);
    r.y1 = y + 1;
  }
  // A fully clear picture stores an empty rectangle, which is a known result. It differs from the
  // unset value left by the early return, which means not measured.
  opaqueArea_ = r.empty() ? TexelRect{} : r;
}

// The rect counts only when both its sides are positive; otherwise the whole texture's size is
// used, and without a texture the size is zero.
Vec2 Sprite::Size() const {
  if (rect.z > 0 && rect.w > 0) return {rect.z, rect.w};
  if (texture) return {static_cast<float>(texture->width), static_cast<float>(texture->height)};
  return {0, 0};
}

TexturePtr LoadTextureMemory(std::string_view bytes, const std::string& name) {
  // stb takes the length as an int, so a larger count would not survive the cast below.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    LogErrorF("texture {}: {} bytes, too large to decode", name, bytes.size());
    return nullptr;
  }
  if (std::string problem = PngProblem(bytes, kMaxTextureSide); !problem.empty()) {
    LogErrorF("texture {}: {}", name, problem);
    return nullptr;
  }
  const auto* data8 = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The size is read from the header before anything is decoded: a header may claim any size.
  if (!stbi_info_from_memory(data8, length, &w, &h, &channels)) {
    LogErrorF("texture {}: cannot decode it ({}); check that it is a PNG", name, stbi_failure_reason());
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide) {
    LogErrorF("texture {}: {} x {} pixels; a picture may be at most {} pixels on a side", name, w, h, kMaxTextureSide);
    return nullptr;
  }
  // stb reads top row first; GL wants the bottom row first, so rows are flipped on the way in.
  stbi_uc* data = stbi_load_from_memory(data8, length, &w, &h, &channels, 4);
  if (!data) {
    LogErrorF("texture {}: cannot decode it ({}); check that it is a PNG", name, stbi_failure_reason());
    return nullptr;
  }
  // The 4 passed to the decoder makes it deliver RGBA whatever the file holds, so a row is w * 4
  // bytes and `channels` plays no part. With h = 3, row 0 lands in row 2, row 1 stays in the
  // middle and row 2 lands in row 0.
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> pixels(row * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels.data() + row * static_cast<size_t>(h - 1 - y), data + row * static_cast<size_t>(y), row);
  stbi_image_free(data);
  TexturePtr t = Texture::FromPixels(w, h, std::move(pixels), name);
  if (t) {
    t->releasePixelsAfterUpload = true;
    t->MeasureOpaqueArea();
  }
  return t;
}

TexturePtr LoadTextureFile(const std::string& file) {
  if (TexturePtr ready = TakePrefetchedTexture(file)) return ready;
  std::string bytes, error;
  if (!ReadResourceFile(file, bytes, error)) {
    LogErrorF("texture {}: {}", file, error);
    return nullptr;
  }
  TexturePtr t = LoadTextureMemory(bytes, file);
  if (t) t->sourceFile = file;
  return t;
}

// Loads the file as a second texture and takes only its pixels, so the name, flags, version and GL
// name of this one stay. The size must match because sprite rects and the measured opaque area are
// counted in texels of the old size.
bool Texture::ReloadPixels() {
  if (sourceFile.empty()) return false;
  TexturePtr again = LoadTextureFile(sourceFile);
  if (!again || again->width != width || again->height != height) {
    if (again)
      LogErrorF("texture {}: the file is now {} × {}, not the {} × {} it was loaded as; it draws white", sourceFile,
                again->width, again->height, width, height);
    return false;
  }
  pixels = std::move(again->pixels);
  return true;
}

SpritePtr SpriteFromTexture(TexturePtr texture) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  // The size has to be read before the move below leaves `texture` null.
  s->rect = Vec4(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
  s->texture = std::move(texture);
  return s;
}

namespace {

// Reads the nine-slice sidecar; leaves `border` alone when there is none or it is damaged.
void ReadSidecar(const std::string& file, Sprite& sprite) {
  // Anything under the sidecar's name but nothing at all is read, so a folder or a link loop there
  // is reported rather than passed over as "no border".
  if (InspectPath(file + ".json").kind == PathKind::Missing) return;
  std::string text, error;
  if (!ReadResourceFile(file + ".json", text, error)) {
    LogErrorF("sprite {}.json: {}; the sprite is used without a border", file, error);
    return;
  }
  ReadSpriteBorder(text, file + ".json", sprite);
}

}  // namespace

bool ReadSpriteBorder(std::string_view text, const std::string& name, Sprite& sprite) {
  nlohmann::json j;
  std::string error;
  ParseJsonText(text, j, error);
  auto b = j.is_object() ? j.find("border") : j.end();
  // The order of the tests matters: the iterator is read only once it is known to point at
  // something, and the loop indexes the elements only after the array is known to hold four.
  bool ok = b != j.end() && b->is_array() && b->size() == 4;
  // Pixel counts: 0 up to the largest picture there can be, so the float conversion is defined.
  for (size_t i = 0; ok && i < 4; ++i)
    ok = (*b)[i].is_number() && (*b)[i].get<double>() >= 0 && (*b)[i].get<double>() <= kMaxTextureSide;
  if (!ok) {
    LogErrorF(
        "sprite {}: expected {{\"border\": [left, bottom, right, top]}} with pixel counts from 0 to {}{}; "
        "the sprite is used without a border",
        name, kMaxTextureSide, error.empty() ? "" : " (" + error + ")");
    return false;
  }
  Vec4 border((*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>());
  // This is the size of the sprite's own rect when it has one, so the border must fit the part
  // shown and not just the whole texture.
  Vec2 size = sprite.Size();
  // Opposite insets are added, since each may fit alone while together they overlap. On a 32 x 32
  // sprite, left 20 and right 16 make 36 and are refused; 16 and 16 just fit.
  if (border.x + border.z > size.x || border.y + border.w > size.y) {
    LogErrorF(
        "sprite {}: the border [{}, {}, {}, {}] is wider than the {} x {} picture; the sprite is used "
        "without a border",
        name, border.x, border.y, border.z, border.w, size.x, size.y);
    return false;
  }
  sprite.border = border;
  return true;
}

namespace {}  // namespace

SpritePtr LoadSpriteFile(const std::string& file) {
  SpritePtr s = SpriteFromTexture(LoadTextureFile(file));
  if (s) ReadSidecar(file, *s);
  return s;
}

// Both resource types answer to ".png", and the type asked for picks the loader. The sprite loader
// keeps a reference to `resources`, which must therefore live as long as that loader can be
// called.
void RegisterTextureLoaders(Resources& resources) {
  resources.RegisterLoader<Texture>({".png"}, [](const std::string& file, const std::string& path) {
    TexturePtr t = LoadTextureFile(file);
    // The decoder names a texture after its file; as a resource it goes by its resource path
    // instead.
    if (t) t->name = path;
    return t;
  });
  resources.RegisterLoader<Sprite>({".png"}, [&resources](const std::string& file, const std::string& path) {
    // The sprite shares the texture resource, so an image and a material using the same picture
    // upload it once.
    SpritePtr s = SpriteFromTexture(resources.Load<Texture>(path));
    if (s) ReadSidecar(file, *s);
    return s;
  });
}

}  // namespace engine
