/*
 * Builds a coarser copy of a mesh by vertex clustering. A grid is laid over the bounding box, the
 * vertices of a cell are pulled to their mean position, and triangles that lose a corner that way
 * or repeat another are dropped. Normals and colours are summed while triangles are walked and
 * averaged at the end. The result is null when the input cannot be gridded or too little would be
 * saved.
 */
#include "engine/render/detail/mesh_lod.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace engine::render_detail {

namespace {

// Which of the six axis directions a normal is nearest to: vertices of one cell that face
// different ways keep their own normals (a hard edge stays hard).
int Facing(const Vec3& n) {
  // Ties go to x, then y, so a zero normal gives 0. For (0.6, 0.7, -0.2) y is largest and
  // positive, giving 2.
  const Vec3 a = glm::abs(n);
  if (a.x >= a.y && a.x >= a.z) return n.x >= 0 ? 0 : 1;
  if (a.y >= a.z) return n.y >= 0 ? 2 : 3;
  return n.z >= 0 ? 4 : 5;
}

}  // namespace

MeshPtr CoarserMesh(const Mesh& mesh, int cells) {
  const size_t n = mesh.positions.size();
  if (n == 0 || mesh.indices.size() < 3 || cells < 1) return nullptr;
  const bool hasN = mesh.normals.size() == n, hasUv = mesh.uvs.size() == n, hasC = mesh.colors.size() == n;
  Vec3 lo = mesh.positions[0], hi = lo;
  for (const Vec3& p : mesh.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const Vec3 extent = hi - lo;
  const float side = std::max({extent.x, extent.y, extent.z}) / static_cast<float>(cells);
  // Rejects a mesh whose points all coincide, and non-finite extents, before anything is divided
  // by `side`.
  if (!(side > 0) || !std::isfinite(side)) return nullptr;
  // One more than `cells`, since a point on the far face lands in its own slot: with extent 8 and
  // 4 cells, side is 2 and 8 / 2 gives 4, so slots run 0 to 4.
  const uint32_t span = static_cast<uint32_t>(cells) + 1;
  auto cellOf = [&](const Vec3& p) {
    auto axis = [&](float v, float o) {
      const float c = std::floor((v - o) / side);
      return static_cast<uint32_t>(std::clamp(c, 0.0f, static_cast<float>(cells)));
    };
    return axis(p.x, lo.x) + span * (axis(p.y, lo.y) + span * axis(p.z, lo.z));
  };

  // Mean position per cell, over every vertex in it (whatever its submesh), so neighbouring
  // vertices of different kinds still meet.
  std::unordered_map<uint32_t, std::pair<Vec3, int>> cellMean;
  std::vector<uint32_t> cellOfVertex(n);
  for (size_t v = 0; v < n; ++v) {
    cellOfVertex[v] = cellOf(mesh.positions[v]);
    auto& [sum, count] = cellMean[cellOfVertex[v]];
    sum += mesh.positions[v];
    ++count;
  }

  auto out = std::make_shared<Mesh>();
  out->name = mesh.name + " (coarse)";
  struct Accum {
    Vec3 normal{0};
    Color color{0};
    int count = 0;
  };
  std::vector<Accum> accum;
  std::unordered_map<uint64_t, uint32_t> vertexOf;  // (cell, submesh, facing) → output vertex
  std::unordered_set<uint64_t> seenTriangles;
  const int subs = mesh.SubMeshCount();
  size_t kept = 0, before = 0;
  for (int s = 0; s < subs; ++s) {
    const SubMesh range = mesh.GetSubMesh(s);
    const size_t end = std::min(mesh.indices.size(), static_cast<size_t>(range.firstIndex) + range.indexCount);
    const auto first = static_cast<uint32_t>(out->indices.size());
    // Output vertices are not shared between submeshes, which is why the key can leave the submesh
    // out. Seams still meet, as positions come from the shared cell means.
    vertexOf.clear();
    seenTriangles.clear();
    auto vertex = [&](uint32_t v) {
      const Vec3 normal = hasN ? mesh.normals[v] : Vec3(0, 1, 0);
      // Facing is 0 to 5 and fits the low three bits, below the cell number.
      const uint64_t key = static_cast<uint64_t>(cellOfVertex[v]) << 3 | static_cast<uint64_t>(Facing(normal));
      auto [it, added] = vertexOf.emplace(key, static_cast<uint32_t>(out->positions.size()));
      if (added) {
        const auto& [sum, count] = cellMean[cellOfVertex[v]];
        out->positions.push_back(sum / static_cast<float>(count));
        // The first vertex to arrive supplies the texture coordinate; it is not averaged.
        out->uvs.push_back(hasUv ? mesh.uvs[v] : Vec2(0));
        accum.push_back({});
      }
      Accum& a = accum[it->second];
      a.normal += normal;
      a.color += hasC ? mesh.colors[v] : Color(1);
      ++a.count;
      return it->second;
    };
    for (size_t i = range.firstIndex; i + 2 < end; i += 3) {
      const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      if (a >= n || b >= n || c >= n) continue;
      ++before;
      // Runs before the collapse test, so dropped triangles still add to the averaged normals and
      // colours.
      const uint32_t ia = vertex(a), ib = vertex(b), ic = vertex(c);
      if (ia == ib || ib == ic || ia == ic) continue;
      // One copy of a triangle that several collapsed onto, whichever way it was wound first.
      uint32_t k[3] = {ia, ib, ic};
      std::sort(k, k + 3);
      const uint64_t key = (static_cast<uint64_t>(k[0]) * 2654435761u) ^ (static_cast<uint64_t>(k[1]) << 21) ^
                           (static_cast<uint64_t>(k[2]) << 42);
      if (!seenTriangles.insert(key).second) continue;
      out->indices.insert(out->indices.end(), {ia, ib, ic});
      ++kept;
    }
    out->submeshes.push_back({first, static_cast<uint32_t>(out->indices.size()) - first});
  }
  // More than three quarters kept is not worth a second mesh: of 100 triangles, 76 kept gives 304
  // > 300 and null, while 75 passes.
  if (kept == 0 || kept * 4 > before * 3) return nullptr;
  out->normals.resize(out->positions.size());
  out->colors.resize(out->positions.size());
  // `accum` grows in step with the output positions, so one index serves both. Normals that cancel
  // out fall back to up.
  for (size_t v = 0; v < accum.size(); ++v) {
    const float len = glm::length(accum[v].normal);
    out->normals[v] = len > 0 ? accum[v].normal / len : Vec3(0, 1, 0);
    out->colors[v] = accum[v].color / static_cast<float>(std::max(accum[v].count, 1));
  }
  // A source without a submesh list gets a copy without one too.
  if (mesh.submeshes.empty()) out->submeshes.clear();
  out->MarkChanged();
  return out;
}

}  // namespace engine::render_detail
