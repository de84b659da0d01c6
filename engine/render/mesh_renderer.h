#pragma once
// MeshRenderer: draws the MeshFilter's mesh of the same object with one material per submesh
// (the last material repeats for extra submeshes), when the object is active in the hierarchy,
// the renderer is enabled and the camera's culling mask holds the object's layer.
//
// Shared and own materials: sharedMaterial() is the material as authored, possibly shared with
// many renderers; material() makes this renderer's own copy on its first call (later calls return
// the same copy) so that edits change only this object. Copies of the object copy the listed
// field "materials", so a copy shares the authored materials, not the instance.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  static void Describe();  // its listing in the component registry
  std::vector<MaterialPtr> materials;
  // Among transparent draws: a higher order draws later (on top), whatever the distance.
  int sortingOrder = 0;

  // The first material as authored (null when none).
  MaterialPtr sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
  void SetSharedMaterial(MaterialPtr m);
  // This renderer's own copy of the first material, made on first use. With no material at all,
  // a new Standard material becomes the first.
  MaterialPtr material();
  // Replaces the first material by `m`, which then counts as this renderer's own.
  void SetMaterial(MaterialPtr m);
  const std::vector<MaterialPtr>& sharedMaterials() const { return materials; }

  ~MeshRenderer() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  MaterialPtr instance_;  // the copy material() made; compared to detect a replaced slot
};

}  // namespace engine
