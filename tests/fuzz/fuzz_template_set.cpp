// Templates that copy each other: the input is up to four template files separated by lines of
// "----", written as Prefab/T0.json … Prefab/T3.json of an empty assets folder and loaded from
// T0. Any set of files, cycles (a template naming itself or one that leads back to it) and deep
// chains included, either builds or is refused with a log line, never a crash, a leak or a hang.
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedApp();  // the component types the files may name
  fuzz::EmptyScratch();
  const std::string folder = fuzz::ScratchFolder() + "/Prefab";
  std::filesystem::create_directories(folder);
  const std::string text = fuzz::Text(data, size);
  constexpr std::string_view kSeparator = "\n----\n";
  size_t start = 0;
  for (int i = 0; i < 4 && start <= text.size(); ++i) {
    size_t end = text.find(kSeparator, start);
    if (end == std::string::npos) end = text.size();
    std::ofstream(folder + "/T" + std::to_string(i) + ".json", std::ios::binary) << text.substr(start, end - start);
    start = end + kSeparator.size();
  }
  // A fresh cache each time, so one input's templates never serve the next.
  engine::Resources resources(fuzz::ScratchFolder());
  resources.RegisterLoader<engine::Template>({".json"}, [&resources](const std::string& file, const std::string& path) {
    return engine::LoadTemplateFile(file, path, resources);
  });
  resources.Load<engine::Template>("Prefab/T0");
  return 0;
}
