#pragma once
// Internal to engine/physics: closest-point helpers for Collider::ClosestPoint.
#include "engine/core/math.h"
#include "engine/core/mesh.h"

namespace engine::physics_detail {

// The point of triangle abc nearest to p (any winding; degenerate triangles give an edge point).
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c);
// The point of the mesh's surface nearest to p, the mesh placed by `toWorld`. With `solid` the
// mesh is taken as convex and a point inside it is its own answer.
Vec3 ClosestOnMesh(const Mesh& mesh, const Mat4& toWorld, const Vec3& p, bool solid);

}  // namespace engine::physics_detail
