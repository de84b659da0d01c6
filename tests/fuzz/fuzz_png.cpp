// Pictures: any bytes decode to a texture no larger than the side limit, or to nothing. The decoder
// is compiled into this target (png_decoder.cpp), so its own code is instrumented. The bytes go
// through the engine's structure check first, as in the game: handed to the decoder directly, a
// chunk that claims half a gigabyte past the end of the file makes it allocate that much before it
// notices (tests/fixtures/damaged/png_chunk_past_end.png, 42 s under the sanitizers).
#include <cstdlib>

#include "engine/render/texture.h"
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedApp();
  engine::TexturePtr t = engine::LoadTextureMemory(fuzz::Text(data, size), "Sprite/Fuzz.png");
  if (t && (t->width > engine::kMaxTextureSide || t->height > engine::kMaxTextureSide)) std::abort();
  return 0;
}
