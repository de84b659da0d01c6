/*
 * Turns a glTF model into a template: a root object named after the resource path, with one child
 * that carries the mesh and its renderer. The model is read first, its mesh is shared between the
 * Mesh resource and the child's filter, and one Standard material is made per submesh. A model
 * that fails to load gives null before anything is stored.
 */
#include "engine/render/detail/gltf_template.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/resources.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

std::shared_ptr<Template> LoadGltfTemplate(const std::string& file, const std::string& path, Resources& resources) {
  GltfModel model = LoadGltfModel(file, path);
  if (!model.mesh) return nullptr;
  // One parse serves both kinds: the template's mesh is the Mesh resource of the same path.
  resources.Put<Mesh>(path, model.mesh);

  const TypeInfo* filterType = ComponentRegistry::Get().Find(typeid(MeshFilter));
  const TypeInfo* rendererType = ComponentRegistry::Get().Find(typeid(MeshRenderer));
  if (!filterType || !rendererType) return nullptr;  // InstallRender registers both before loading

  auto filter = std::make_unique<MeshFilter>();
  filter->mesh = model.mesh;
  auto renderer = std::make_unique<MeshRenderer>();
  for (size_t i = 0; i < model.baseColors.size(); ++i) {
    auto m = Material::Create("Standard");
    // With path "Model/Blade_1", a glTF material "steel" becomes "Model/Blade_1/steel"; an unnamed
    // one takes the path alone.
    m->name = model.materialNames[i].empty() ? path : path + "/" + model.materialNames[i];
    m->SetColor(model.baseColors[i]);
    renderer->materials.push_back(std::move(m));
  }
  if (renderer->materials.empty()) renderer->materials.push_back(Material::Create("Standard"));

  auto child = std::make_unique<GameObject>("Model");
  child->AttachDetached(std::move(filter), *filterType);
  child->AttachDetached(std::move(renderer), *rendererType);
  const size_t slash = path.find_last_of('/');
  // "Model/Blade_1" names the root "Blade_1"; a path without a slash is used whole.
  auto root = std::make_unique<GameObject>(slash == std::string::npos ? path : path.substr(slash + 1));
  root->AdoptDetached(std::move(child));

  auto t = std::make_shared<Template>();
  t->path = path;
  t->root = std::move(root);
  return t;
}

}  // namespace engine
