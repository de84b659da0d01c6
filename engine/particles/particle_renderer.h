#pragma once
// ParticleSystemRenderer: draws the ParticleSystem of the same object as camera-facing quads.
//
//   {"type": "ParticleSystemRenderer", "material": "Material/Spark", "sortingOrder": 3}
//
// Each frame, after the simulation step, the quads of the live particles are rebuilt into one
// dynamic mesh (in world space, facing the main camera, turned by each particle's rotation, with
// the particle's colour as vertex colour) and queued with Graphics::DrawMesh on the object's layer;
// systems that share a material, layer and sorting order are queued as one mesh and one draw.
// The material decides blending: an "Alpha" or "Additive" transparent material from a .mat file;
// without one, a shared unlit alpha-blended material is used. Among transparent draws a higher
// sortingOrder draws on top.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/mesh.h"
#include "engine/render/material.h"

namespace engine {

class ParticleSystemRenderer : public Component {
 public:
  static void Describe();  // its listing in the component registry
  MaterialPtr material;
  int sortingOrder = 0;

  // Rebuilds the quads for a camera at `cameraRotation` (its right and up span each quad).
  void BuildMesh(const Quat& cameraRotation);
  // This frame's quads (4 vertices and 2 triangles per particle, in particle order).
  const MeshPtr& mesh() const { return mesh_; }
  // The material drawn with: `material`, or the shared default.
  MaterialPtr drawMaterial() const;

  void Awake() override;

 private:
  MeshPtr mesh_ = std::make_shared<Mesh>();
};

}  // namespace engine
