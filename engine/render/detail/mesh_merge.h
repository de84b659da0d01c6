#pragma once
// Internal to the render module: many small meshes of one material drawn as one. A software
// renderer pays for every draw call (a finale's hundreds of fruit pieces, each a mesh of its own,
// cost more in calls than in pixels), so the renderer merges them each frame on the CPU into one
// world-space mesh and draws that with an identity placement.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mesh.h"

namespace engine::render_detail {

// Appends the triangles of submesh `submesh` of `part`, placed at `world`, to `out`, with the
// vertices they use: positions in world space, normals turned exactly as the scene shader turns
// them (so lighting matches the unmerged draw), and attributes the part lacks filled as an upload
// would fill them (normal up, uv 0, colour white). `out` keeps every attribute array as long as
// its positions. `scratch` is working memory kept by the caller between calls.
void AppendPlaced(Mesh& out, const Mesh& part, int submesh, const Mat4& world, std::vector<uint32_t>& scratch);

}  // namespace engine::render_detail
