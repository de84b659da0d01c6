// Pictures: any bytes decode to a texture no larger than the side limit, or to nothing.
#include <cstdlib>

#include "engine/render/texture.h"
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedApp();
  engine::TexturePtr t = engine::LoadTextureMemory(fuzz::Text(data, size), "Sprite/Fuzz.png");
  if (t && (t->width > engine::kMaxTextureSide || t->height > engine::kMaxTextureSide)) std::abort();
  return 0;
}
