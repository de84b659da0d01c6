#include "engine/physics/detail/shapes.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/physics/collider.h"

namespace engine::physics_detail {

namespace {

Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Solid hulls keep at most this many points: contact cost grows with every point of a hull,
// and a demolition piece of a round fruit brings hundreds. A small piece (a fruit's half, a slice)
// keeps fewer: at its size the few millimetres the thinner hull gives up do not show, and the
// finale's cutting frames make dozens of them at once.
constexpr int kHullDirections = 64;
constexpr int kSmallHullDirections = 32;
constexpr float kSmallHullDiagonal = 1.0f;  // metres across the piece's box, scale included

// Thins a point cloud to its extreme points along `count` fixed, evenly spread directions: the hull
// of those lies inside the full hull and within a few percent of it for round shapes.
void ThinHull(std::vector<btVector3>& points, int count) {
  std::vector<btVector3> kept;
  kept.reserve(static_cast<size_t>(count));
  const float golden = 2.39996323f;  // radians between successive directions of a Fibonacci sphere
  for (int i = 0; i < count; ++i) {
    const float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const float r = std::sqrt(std::max(0.0f, 1 - y * y));
    const btVector3 dir(r * std::cos(golden * static_cast<float>(i)), y, r * std::sin(golden * static_cast<float>(i)));
    size_t best = 0;
    for (size_t k = 1; k < points.size(); ++k)
      if (points[k].dot(dir) > points[best].dot(dir)) best = k;
    if (std::find(kept.begin(), kept.end(), points[best]) == kept.end()) kept.push_back(points[best]);
  }
  points.swap(kept);
}

// The hull's points, scaled into the object's frame; false when the mesh gives no usable point.
bool HullPoints(const ShapeKey& key, const Mesh* mesh, std::vector<btVector3>& out) {
  out.clear();
  if (!mesh) return false;
  out.reserve(mesh->positions.size());
  for (const Vec3& p : mesh->positions) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
    out.push_back(ToBt(p * key.scale));
  }
  if (!key.exact && out.size() > static_cast<size_t>(kSmallHullDirections)) {
    btVector3 lo = out[0], hi = out[0];
    for (const btVector3& p : out) {
      lo.setMin(p);
      hi.setMax(p);
    }
    const int count = (hi - lo).length() < kSmallHullDiagonal ? kSmallHullDirections : kHullDirections;
    if (out.size() > static_cast<size_t>(count)) ThinHull(out, count);
  }
  return !out.empty();
}

}  // namespace

ShapeKey MakeShapeKey(const Collider& collider, bool hull, const Vec3& lossyScale) {
  ShapeKey key;
  key.scale = lossyScale;
  const Vec3 s = Abs(lossyScale);
  // Every collider of every world is keyed at every step: the collider classes are final, so the
  // exact type decides, without dynamic_cast's walk of the class tree.
  const std::type_info& type = typeid(collider);
  if (type == typeid(BoxCollider)) {
    auto* box = static_cast<const BoxCollider*>(&collider);
    key.kind = ShapeKind::Box;
    key.center = box->center;
    key.dims = box->size;
    const Vec3 half = Abs(box->size) * s * 0.5f;
    // Bullet keeps a box's margin inside its extents; a margin larger than a fifth of the thinnest
    // side would round the box visibly.
    key.margin = std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z}));
  } else if (type == typeid(SphereCollider)) {
    auto* sphere = static_cast<const SphereCollider*>(&collider);
    key.kind = ShapeKind::Sphere;
    key.center = sphere->center;
    key.dims = Vec3(sphere->radius, 0, 0);
  } else if (type == typeid(CapsuleCollider)) {
    auto* capsule = static_cast<const CapsuleCollider*>(&collider);
    key.kind = ShapeKind::Capsule;
    key.center = capsule->center;
    key.dims = Vec3(capsule->radius, capsule->height, static_cast<float>(std::clamp(capsule->direction, 0, 2)));
  } else if (type == typeid(CylinderCollider)) {
    auto* cylinder = static_cast<const CylinderCollider*>(&collider);
    key.kind = ShapeKind::Cylinder;
    key.center = cylinder->center;
    const int axis = std::clamp(cylinder->direction, 0, 2);
    key.dims = Vec3(cylinder->radius, cylinder->height, static_cast<float>(axis));
    // Like a box, Bullet keeps a cylinder's margin inside its extents.
    const float r = std::fabs(cylinder->radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float half = std::fabs(cylinder->height) * s[axis] * 0.5f;
    key.margin = std::min(0.04f, 0.2f * std::min(r, half));
  } else if (type == typeid(MeshCollider)) {
    auto* meshCollider = static_cast<const MeshCollider*>(&collider);
    const Mesh* mesh = meshCollider->mesh.get();
    if (!mesh || mesh->positions.empty()) return key;  // kind None
    key.mesh = mesh;
    key.meshVersion = mesh->Version();
    const bool useHull = hull || meshCollider->convex || mesh->indices.size() < 3;
    key.kind = useHull ? ShapeKind::Hull : ShapeKind::Triangles;
    // Triggers and queries want the hull exact; a solid hull keeps a small margin for the solver.
    key.margin = collider.isTrigger ? 0.0005f : 0.01f;
    key.exact = collider.isTrigger;
  }
  return key;
}

void HullPointsOf(const ShapeData& data, std::vector<btVector3>& out) {
  auto* hull = dynamic_cast<const btConvexHullShape*>(data.shape.get());
  if (!hull) return;
  const btVector3* points = hull->getUnscaledPoints();
  out.insert(out.end(), points, points + hull->getNumPoints());
}

void BuildShape(const ShapeKey& key, const Mesh* mesh, ShapeData& out, const std::vector<btVector3>* extra) {
  out = ShapeData{};
  const Vec3 s = Abs(key.scale);
  switch (key.kind) {
    case ShapeKind::None: return;
    case ShapeKind::Box: {
      const Vec3 half = glm::max(Abs(key.dims) * s * 0.5f, Vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      box->setMargin(std::max(key.margin, 1e-4f));
      out.shape = std::move(box);
      return;
    }
    case ShapeKind::Sphere: {
      const float r = std::max(std::fabs(key.dims.x) * std::max({s.x, s.y, s.z}), 1e-4f);
      out.shape = std::make_unique<btSphereShape>(r);
      return;
    }
    case ShapeKind::Capsule: {
      const int axis = static_cast<int>(key.dims.z);
      const int a = (axis + 1) % 3, b = (axis + 2) % 3;
      const float r = std::max(std::fabs(key.dims.x) * std::max(s[a], s[b]), 1e-4f);
      const float length = std::fabs(key.dims.y) * s[axis];
      const float cylinder = std::max(length - 2 * r, 0.0f);
      if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      return;
    }
    case ShapeKind::Cylinder: {
      const int axis = static_cast<int>(key.dims.z);
      const float r = std::max(std::fabs(key.dims.x) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]), 1e-4f);
      const float half = std::max(std::fabs(key.dims.y) * s[axis] * 0.5f, 1e-4f);
      btVector3 extents(r, r, r);
      extents[axis] = half;
      std::unique_ptr<btCylinderShape> cylinder;
      if (axis == 0)
        cylinder = std::make_unique<btCylinderShapeX>(extents);
      else if (axis == 2)
        cylinder = std::make_unique<btCylinderShapeZ>(extents);
      else
        cylinder = std::make_unique<btCylinderShape>(extents);
      cylinder->setMargin(std::max(key.margin, 1e-4f));
      out.shape = std::move(cylinder);
      return;
    }
    case ShapeKind::Hull: {
      std::vector<btVector3> points;
      if (!HullPoints(key, mesh, points)) return;
      if (extra) points.insert(points.end(), extra->begin(), extra->end());
      auto hull =
          std::make_unique<btConvexHullShape>(&points[0].x(), static_cast<int>(points.size()), sizeof(btVector3));
      hull->setMargin(key.margin);
      hull->recalcLocalAabb();
      out.shape = std::move(hull);
      return;
    }
    case ShapeKind::Triangles: {
      if (!mesh) return;
      const size_t n = mesh->positions.size();
      out.vertices.reserve(n * 3);
      for (const Vec3& p : mesh->positions) {
        const Vec3 q = p * key.scale;
        out.vertices.insert(out.vertices.end(), {q.x, q.y, q.z});
      }
      out.indices.reserve(mesh->indices.size());
      for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const uint32_t i0 = mesh->indices[i], i1 = mesh->indices[i + 1], i2 = mesh->indices[i + 2];
        if (i0 >= n || i1 >= n || i2 >= n) continue;  // bad data: skip the triangle, keep the rest
        out.indices.insert(out.indices.end(), {static_cast<int>(i0), static_cast<int>(i1), static_cast<int>(i2)});
      }
      if (out.indices.empty()) return;
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(out.indices.size() / 3);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out.indices.data());
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = static_cast<int>(n);
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(out.vertices.data());
      part.m_vertexStride = 3 * sizeof(btScalar);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      out.triangles = std::make_unique<btTriangleIndexVertexArray>();
      out.triangles->addIndexedMesh(part, PHY_INTEGER);
      out.shape = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true, true);
      return;
    }
  }
}

bool UpdateHullInPlace(const ShapeKey& key, const Mesh* mesh, ShapeData& data) {
  if (key.kind != ShapeKind::Hull || !mesh || !data.shape) return false;
  auto* hull = dynamic_cast<btConvexHullShape*>(data.shape.get());
  if (!hull || hull->getNumPoints() != static_cast<int>(mesh->positions.size())) return false;
  btVector3* points = hull->getUnscaledPoints();
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    const Vec3& p = mesh->positions[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    points[i] = ToBt(p * key.scale);
  }
  hull->setMargin(key.margin);
  hull->recalcLocalAabb();
  return true;
}

}  // namespace engine::physics_detail
