#pragma once
// RoadMeshCreator: the road along the PathCreator of the same object, as a solid strip: a top
// surface on the path (the path runs along the middle of the top), an underside `thickness`
// below, two sides, and end caps on an open path, so the mesh is closed and its collider solid.
//
//   {"type": "RoadMeshCreator", "roadWidth": 4, "thickness": 0.15, "textureTiling": 1,
//    "segmentLength": 0.5, "material": "Material/Road"}
//
// BuildMesh() (re)builds the mesh in the object's local space into a MeshFilter and shows it with
// a MeshRenderer using `material` (both added when missing; an authored renderer keeps its own
// materials when `material` is empty). The same mesh object is edited in place on a rebuild, so
// whoever holds it sees the new road. AddMeshCollider() gives the object a MeshCollider (added
// when missing) with the road mesh, building the mesh first when there is none yet.
//
// Layout, for tests and shaders: one ring of 8 vertices per cross-section (top left, top right,
// bottom left, bottom right, then the left side's top and bottom and the right side's top and
// bottom, each side with its own normals), plus 4 vertices per end cap on an open path. The
// texture's u runs 0 → 1 across the road (left to right), v grows by textureTiling per road width
// travelled, so tiles stay square at a tiling of 1.
#include "engine/core/component.h"
#include "engine/core/mesh.h"
#include "engine/render/material.h"

namespace engine {

class RoadMeshCreator : public Component {
 public:
  static void Describe();  // its listing in the component registry
  float roadWidth = 4;     // whole width, local units
  float thickness = 0.15f;
  float textureTiling = 1;
  // Distance between the road's cross-sections, local units: the road uses every path sample
  // nearest to this spacing (and always the last one), so a follower's fine sampling does not
  // make the road mesh and its collider needlessly dense.
  float segmentLength = 0.5f;
  MaterialPtr material;

  void BuildMesh();
  void AddMeshCollider();
  // The road mesh; null before the first BuildMesh.
  const MeshPtr& mesh() const { return mesh_; }

 private:
  MeshPtr mesh_;
};

}  // namespace engine
