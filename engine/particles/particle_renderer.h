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
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/mesh.h"
#include "engine/render/material.h"

namespace engine {

// A limit on how wide a quad is drawn on the picture (the particle budget's, particles.h).
struct ParticleWidthLimit {
  Mat4 viewProjection{1};   // the camera's world → clip transform
  float pixelsPerUnit = 0;  // picture pixels per world unit at clip w = 1
  float maxPixels = 0;      // quads wider than this on the picture are drawn this wide; ≤ 0: none
};

class ParticleSystemRenderer : public Component {
 public:
  static void Describe();  // its listing in the component registry
  MaterialPtr material;
  int sortingOrder = 0;

  // Rebuilds the quads for a camera at `cameraRotation` (its right and up span each quad), none
  // wider on the picture than `limit` allows (particles behind the camera keep their size).
  void BuildMesh(const Quat& cameraRotation, const ParticleWidthLimit& limit = {});
  // Appends each live particle's width on the picture, in pixels, in particle order (0 behind
  // the camera).
  void AppendScreenWidths(const Mat4& viewProjection, float pixelsPerUnit, std::vector<float>& out) const;
  // This frame's quads (4 vertices and 2 triangles per particle, in particle order).
  const MeshPtr& mesh() const { return mesh_; }
  // The material drawn with: `material`, or the shared default.
  MaterialPtr drawMaterial() const;

  void Awake() override;

 private:
  MeshPtr mesh_ = std::make_shared<Mesh>();
};

}  // namespace engine
