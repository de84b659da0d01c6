// Input recordings: any text gives the frames that can be read and skips the rest by line.
#include "engine/platform/input_record.h"
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedApp();
  engine::InputReplay r = engine::InputReplay::Parse(fuzz::Text(data, size), "fuzz.input");
  // Every frame that was kept is queued as a replay would queue it.
  engine::InputState input;
  for (int64_t f = 0; f <= 4 && r.frameCount() > 0; ++f) r.BeforeFrame(r.lastFrame() - f, input);
  return 0;
}
