#pragma once
// Internal to the render module: a coarser copy of a small mesh for when it covers few pixels. A
// software renderer pays for every vertex and triangle on the thread that submits the draws, so a
// finale's hundreds of fruit pieces cost more in triangles than in pixels; each one a few dozen
// pixels across looks the same with a fraction of its triangles.
//
// The copy is made by vertex clustering: the mesh's bounds are cut into a grid of `cells` along
// their longest side, every vertex moves to the mean of the vertices in its cell, and triangles
// that collapse vanish. Vertices of a cell stay apart where they differ in submesh or face a
// different way (so a cut face keeps its flat light and a box keeps its edges), but they share the
// cell's position, so the surface has no cracks.
#include "engine/core/mesh.h"

namespace engine::render_detail {

// The coarser copy with the same submeshes in the same order, or null when clustering would not
// remove at least a quarter of the triangles (a mesh that is already coarse) or the mesh is
// empty or flat in every direction.
MeshPtr CoarserMesh(const Mesh& mesh, int cells = 6);

}  // namespace engine::render_detail
