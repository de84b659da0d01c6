#include "engine/render/detail/mesh_merge.h"

#include <algorithm>

namespace engine::render_detail {

void AppendPlaced(Mesh& out, const Mesh& part, int submesh, const Mat4& world, std::vector<uint32_t>& scratch) {
  const size_t n = part.positions.size();
  const bool hasN = part.normals.size() == n, hasUv = part.uvs.size() == n, hasC = part.colors.size() == n;
  // The shader's normal matrix for a rotation-and-scale placement: M · S⁻², S² the squared column
  // lengths (see the scene vertex shader).
  const glm::mat3 m(world);
  const Vec3 inverseSquares(1.0f / glm::dot(m[0], m[0]), 1.0f / glm::dot(m[1], m[1]), 1.0f / glm::dot(m[2], m[2]));
  constexpr uint32_t kUnused = UINT32_MAX;
  scratch.assign(n, kUnused);  // part's vertex → its index in `out`
  auto vertex = [&](uint32_t v) {
    if (scratch[v] != kUnused) return scratch[v];
    scratch[v] = static_cast<uint32_t>(out.positions.size());
    out.positions.push_back(Vec3(world * Vec4(part.positions[v], 1)));
    const Vec3 normal = m * ((hasN ? part.normals[v] : Vec3(0, 1, 0)) * inverseSquares);
    const float len = glm::length(normal);
    out.normals.push_back(len > 0 ? normal / len : Vec3(0, 1, 0));
    out.uvs.push_back(hasUv ? part.uvs[v] : Vec2(0));
    out.colors.push_back(hasC ? part.colors[v] : Color(1));
    return scratch[v];
  };
  const SubMesh range = part.GetSubMesh(submesh);
  const size_t end = std::min(part.indices.size(), static_cast<size_t>(range.firstIndex) + range.indexCount);
  for (size_t i = range.firstIndex; i + 2 < end; i += 3) {
    const uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
    // A triangle with an index past the part's vertices (a damaged mesh) is dropped, as an upload
    // draws nothing for it.
    if (a >= n || b >= n || c >= n) continue;
    const uint32_t ia = vertex(a), ib = vertex(b), ic = vertex(c);
    out.indices.insert(out.indices.end(), {ia, ib, ic});
  }
}

}  // namespace engine::render_detail
