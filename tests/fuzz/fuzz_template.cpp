// Template files (prefabs, interface layouts, effects, level templates): any text either builds a
// template or is refused with a log line.
#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::App& app = fuzz::SharedApp();
  std::shared_ptr<engine::Template> tpl =
      engine::LoadTemplateText(fuzz::Text(data, size), "Prefab/Fuzz.json", "Prefab/Fuzz", app.resources());
  return 0;
}
