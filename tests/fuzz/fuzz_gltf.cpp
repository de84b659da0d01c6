// glTF models (text, or binary when the bytes start with "glTF"): any input gives a mesh whose
// indices all point at its vertices, or nothing with a log line.
#include <cstdio>
#include <cstring>

#include "engine/render/gltf_loader.h"
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedApp();
  const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  // External buffers resolve in an empty folder: only what the input carries is read.
  engine::GltfModel m =
      engine::LoadGltfModelMemory(fuzz::Text(data, size), binary, fuzz::ScratchFolder(), "fuzz.gltf", "Model/Fuzz");
  if (m.mesh)
    for (uint32_t i : m.mesh->indices)
      if (i >= m.mesh->positions.size()) {
        std::fprintf(stderr, "index %u past %zu vertices\n", i, m.mesh->positions.size());
        std::abort();
      }
  return 0;
}
