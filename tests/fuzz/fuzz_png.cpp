// Pictures: any bytes decode to a texture no larger than the side limit, or to nothing. The decoder
// is compiled into this target (png_decoder.cpp), so its own code is instrumented; the bytes also
// go to it directly, past the engine's structure check, so damage the check would refuse still
// reaches every branch of the decoding.
#include <stb_image.h>

#include <cstdlib>

#include "engine/render/texture.h"
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedApp();
  engine::TexturePtr t = engine::LoadTextureMemory(fuzz::Text(data, size), "Sprite/Fuzz.png");
  if (t && (t->width > engine::kMaxTextureSide || t->height > engine::kMaxTextureSide)) std::abort();

  const int length = static_cast<int>(size);
  int w = 0, h = 0, channels = 0;
  // The side limit as the engine keeps it: a header may claim gigabytes.
  if (stbi_info_from_memory(data, length, &w, &h, &channels) && w > 0 && h > 0 && w <= 2048 && h <= 2048)
    if (stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4)) stbi_image_free(pixels);
  return 0;
}
