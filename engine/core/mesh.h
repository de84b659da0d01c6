#pragma once
// CPU-side triangle meshes, shared by rendering (which uploads them), physics (mesh colliders),
// the road builder and demolition (which slices them). A mesh is held by shared_ptr; `version`
// changes whenever the geometry is edited so that GPU and collider copies know to refresh.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// The most vertices a mesh built from data may have (about 100 MB with every attribute); loaders
// stop at it with a log line instead of allocating whatever a file asks for.
inline constexpr size_t kMaxMeshVertices = size_t{1} << 21;

struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct Bounds {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
};

class Mesh {
 public:
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // empty or one per position
  std::vector<Vec2> uvs;      // empty or one per position
  std::vector<Color> colors;  // empty or one per position
  std::vector<uint32_t> indices;
  // Ranges of `indices` drawn with the renderer's material of the same number. Empty means one
  // submesh covering every index.
  std::vector<SubMesh> submeshes;

  uint64_t Version() const { return version_; }
  // Call after editing the arrays; refreshes bounds and bumps the version.
  void MarkChanged();
  const Bounds& GetBounds() const { return bounds_; }
  size_t TriangleCount() const { return indices.size() / 3; }
  int SubMeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
  SubMesh GetSubMesh(int i) const;
  // Flat or smooth normals from the triangles, when the source has none.
  void RecalculateNormals();
  // Signed volume of a closed mesh (positive for outward-facing triangles).
  double Volume() const;

 private:
  uint64_t version_ = 1;
  Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Procedural shapes, centred on the origin, outward-facing, with normals and uvs.
namespace primitives {
MeshPtr Cube(Vec3 size = Vec3(1));
MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8);
MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
MeshPtr Plane(Vec2 size = Vec2(10), int cells = 1);  // on XZ, facing +Y
MeshPtr Quad(Vec2 size = Vec2(1));                   // on XY, facing -Z (towards a default camera)
}  // namespace primitives

}  // namespace engine
