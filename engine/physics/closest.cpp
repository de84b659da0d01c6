/*
 * Finds the point of a triangle, or of a triangle mesh placed in the world, nearest to a query
 * point. The mesh search runs the triangle search on its indexed triangles and keeps the smallest
 * squared distance; for a solid mesh the same pass also decides whether the point lies inside.
 */
#include "engine/physics/detail/closest.h"

#include <limits>

namespace engine::physics_detail {

Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  // Voronoi regions of the triangle, vertex regions first, then edges, then the face.
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // Edge ab: p projects between a and b and lies outside across that edge. With a = (0,0,0), b =
  // (2,0,0), c = (0,2,0) and p = (1,-1,0), d1 = 2, d3 = -2 and vc = -8, so the answer is a + ab *
  // 2/4 = (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    const float den = d1 - d3;
    // The divisor equals the squared length of ab, so it is zero when a and b coincide.
    return den != 0 ? a + ab * (d1 / den) : a;
  }
  const Vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    const float den = d2 - d6;
    return den != 0 ? a + ac * (d2 / den) : a;
  }
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    const float den = (d4 - d3) + (d5 - d6);
    return den != 0 ? b + (c - b) * ((d4 - d3) / den) : b;
  }
  const float sum = va + vb + vc;
  if (sum == 0) return a;
  const float v = vb / sum, w = vc / sum;
  return a + ab * v + ac * w;
}

Vec3 ClosestOnMesh(const Mesh& mesh, const Mat4& toWorld, const Vec3& p, bool solid) {
  const size_t n = mesh.positions.size();
  auto world = [&](uint32_t i) { return Vec3(toWorld * Vec4(mesh.positions[i], 1)); };
  // The answer for a mesh without vertices: the object's origin.
  Vec3 best = Vec3(toWorld[3]);
  float bestD = std::numeric_limits<float>::infinity();
  Vec3 centroid(0);
  for (size_t i = 0; i < n; ++i) centroid += world(static_cast<uint32_t>(i));
  if (n > 0) centroid /= static_cast<float>(n);
  bool inside = solid;
  int faces = 0;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
    if (i0 >= n || i1 >= n || i2 >= n) continue;
    const Vec3 a = world(i0), b = world(i1), c = world(i2);
    const Vec3 q = ClosestOnTriangle(p, a, b, c);
    const float d = glm::dot(q - p, q - p);
    if (d < bestD) {
      bestD = d;
      best = q;
    }
    if (inside) {
      // Winding-free inside test of a convex shape: p lies on the centroid's side of every face.
      const Vec3 nrm = glm::cross(b - a, c - a);
      if (glm::dot(nrm, nrm) < 1e-20f) continue;
      ++faces;
      // A zero product, p in the face's plane, still counts as inside.
      if (glm::dot(nrm, p - a) * glm::dot(nrm, centroid - a) < 0) inside = false;
    }
  }
  if (bestD == std::numeric_limits<float>::infinity()) {
    // No triangles: the nearest vertex.
    for (size_t i = 0; i < n; ++i) {
      const Vec3 q = world(static_cast<uint32_t>(i));
      const float d = glm::dot(q - p, q - p);
      if (d < bestD) {
        bestD = d;
        best = q;
      }
    }
    return best;
  }
  // A lone triangle's centroid lies in its own plane, so the side test cannot reject p; a closed
  // solid needs at least four faces.
  return inside && faces >= 4 ? p : best;
}

}  // namespace engine::physics_detail
