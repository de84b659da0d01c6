/*
 * Wires the render module into an App: component types are registered first, then loaders for
 * textures, materials, meshes and templates, then the built-in shapes, and last the render system.
 * The loaders are callbacks that the App's resource store keeps by file extension, so most of the
 * code here runs later, when a path is loaded. A failed material read ends in a null pointer and a
 * log line.
 */
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/render/detail/gltf_template.h"
#include "engine/render/detail/render_system.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/planar_reflection.h"
#include "engine/render/render.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// The module's component types; each listing sits beside its class.
void RegisterTypes() {
  MeshFilter::Describe();
  MeshRenderer::Describe();
  Camera::Describe();
  Light::Describe();
  PlanarReflection::Describe();
  RenderSettings::Describe();
}

// The error text is dropped here; the caller logs its own line with the resource path.
bool ReadWhole(const std::string& file, std::string& out) {
  std::string error;
  return ReadResourceFile(file, out, error);
}

void PutBuiltins(Resources& resources) {
  // Renames the mesh in place and passes the same pointer on, so the name is set before the mesh
  // is stored.
  auto named = [](MeshPtr m, const char* name) {
    m->name = name;
    return m;
  };
  resources.Put<Mesh>("Builtin/Cube", named(primitives::Cube(), "Cube"));
  resources.Put<Mesh>("Builtin/Sphere", named(primitives::Sphere(), "Sphere"));
  resources.Put<Mesh>("Builtin/Capsule", named(primitives::Capsule(), "Capsule"));
  resources.Put<Mesh>("Builtin/Cylinder", named(primitives::Cylinder(), "Cylinder"));
  resources.Put<Mesh>("Builtin/Plane", named(primitives::Plane(), "Plane"));
  resources.Put<Mesh>("Builtin/Quad", named(primitives::Quad(), "Quad"));
}

}  // namespace

void InstallRender(App& app) {
  RegisterTypes();
  Resources& resources = app.resources();
  RegisterTextureLoaders(resources);
  // `resources` is captured by reference because parsing a material loads its textures through the
  // same store.
  resources.RegisterLoader<Material>({".mat"}, [&resources](const std::string& file, const std::string& path) {
    std::string text;
    if (!ReadWhole(file, text)) {
      LogErrorF("material {}: {} cannot be read", path, file);
      return MaterialPtr();
    }
    return ParseMaterial(text, path, resources);
  });
  resources.RegisterLoader<Mesh>({".gltf", ".glb"}, [](const std::string& file, const std::string& path) {
    return LoadGltfMesh(file, path);
  });
  // Templates come from JSON as before, and from glTF models ("Model/Blade_1" copied whole).
  resources.RegisterLoader<Template>({".json", ".gltf", ".glb"}, [&resources](const std::string& file,
                                                                              const std::string& path) {
    // The size test comes first because size() - 5 is unsigned and would wrap on a shorter name.
    // Any other ending goes to the glTF reader.
    const bool json = file.size() >= 5 && file.compare(file.size() - 5, 5, ".json") == 0;
    return json ? LoadTemplateFile(file, path, resources) : LoadGltfTemplate(file, path, resources);
  });
  PutBuiltins(resources);
  // Keeps a second install on the same App from adding a second render system.
  if (!app.GetSystem<RenderSystem>()) app.AddSystem<RenderSystem>();
}

}  // namespace engine
