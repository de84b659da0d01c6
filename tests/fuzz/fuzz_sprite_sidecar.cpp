// Nine-slice sidecars ("Sprite/x.png.json"): any text gives a border inside the picture or none.
#include <cstdlib>

#include "engine/render/texture.h"
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedApp();
  engine::Sprite sprite;
  sprite.rect = engine::Vec4(0, 0, 64, 48);
  if (engine::ReadSpriteBorder(fuzz::Text(data, size), "Sprite/Fuzz.png.json", sprite)) {
    const engine::Vec4 b = sprite.border;
    if (!(b.x >= 0 && b.y >= 0 && b.z >= 0 && b.w >= 0 && b.x + b.z <= 64 && b.y + b.w <= 48)) std::abort();
  }
  return 0;
}
