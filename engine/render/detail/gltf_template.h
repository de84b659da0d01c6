#pragma once
// glTF models as object templates, so that "Model/Blade_1" can be copied into a scene like any
// template (the shop's exhibition does this). The template is a root object named after the file
// with one child, "Model", that carries a MeshFilter (the model's merged mesh, shared with the
// Mesh resource of the same path) and a MeshRenderer with one Standard material per submesh in
// the glTF material's base colour. Keeping the mesh on a child lets code that restyles a copy's
// descendants (moving them to another layer) reach it while the root keeps its own settings.
#include <memory>
#include <string>

namespace engine {

class Resources;
struct Template;

// Null, with a log line naming `path`, when the model cannot be loaded.
std::shared_ptr<Template> LoadGltfTemplate(const std::string& file, const std::string& path, Resources& resources);

}  // namespace engine
