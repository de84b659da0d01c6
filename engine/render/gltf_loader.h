#pragma once
// glTF 2.0 models (.gltf with its buffers, or .glb) as one Mesh. Every mesh primitive of the
// default scene's node tree is placed by its node's transform and merged; each glTF material
// becomes one submesh, in the order the materials first appear, so a MeshRenderer's materials line
// up with the model's. glTF is right-handed with +Z towards the viewer; the engine is left-handed
// with +Z forward, so Z is negated (and triangle winding flipped) on load.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/mesh.h"

namespace engine {

// Null, with a log line naming `path`, for a file that is not valid glTF or has no triangles.
MeshPtr LoadGltfMesh(const std::string& file, const std::string& path);

// The mesh and, per submesh, the glTF material's name and base colour (white without one).
struct GltfModel {
  MeshPtr mesh;
  std::vector<std::string> materialNames;
  std::vector<Color> baseColors;
};
// `mesh` null on failure (logged as above).
GltfModel LoadGltfModel(const std::string& file, const std::string& path);
// The same from the file's bytes (`binary` for .glb); buffers named by a relative URI are read
// from `baseDir`. `file` and `path` appear in log lines.
GltfModel LoadGltfModelMemory(std::string_view bytes, bool binary, const std::string& baseDir, const std::string& file,
                              const std::string& path);

}  // namespace engine
