// Scene files: any text either loads or is refused with a log line, never a crash, a leak or a
// read out of bounds.
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::App& app = fuzz::SharedApp();
  std::unique_ptr<engine::Scene> scene =
      engine::LoadSceneText(fuzz::Text(data, size), "Scenes/Fuzz.json", "Fuzz", app.resources());
  return 0;
}
