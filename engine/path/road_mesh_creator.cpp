/*
 * Sweeps a rectangular cross-section along the sampled path and hands the mesh to the object's
 * filter and collider. BuildMesh picks a subset of the path's samples, emits a ring of vertices
 * for each, joins neighbouring rings with quads and caps an open path. Editing the path does not
 * change the road by itself: BuildMesh has to be called again.
 */
#include "engine/path/road_mesh_creator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/path/path_creator.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

struct Builder {
  Mesh& m;

  uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
  }
  // A quad a-b-c-d (in order around it) facing `outward`, wound like the built-in shapes:
  // clockwise seen from outside, which makes cross(b − a, c − a) point outwards.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vec3& outward) {
    const Vec3& pa = m.positions[a];
    Vec3 n = glm::cross(m.positions[b] - pa, m.positions[c] - pa);
    // Swapping b and d turns a-b-c, a-c-d into a-d-c, a-c-b: the same diagonal, wound the other
    // way. Callers can list the corners in either sense.
    if (glm::dot(n, outward) < 0) std::swap(b, d);
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
  }
};

}  // namespace

void RoadMeshCreator::BuildMesh() {
  PathCreator* creator = GetComponent<PathCreator>();
  if (!creator) {
    LogErrorF("RoadMeshCreator on \"{}\": no PathCreator on the same object; add one with the road's points",
              gameObject().name);
    return;
  }
  if (!mesh_) {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = gameObject().name + " road";
  }
  Mesh& m = *mesh_;
  m.positions.clear();
  m.normals.clear();
  m.uvs.clear();
  m.colors.clear();
  m.indices.clear();
  m.submeshes.clear();

  const VertexPath& path = creator->path();
  std::vector<int> sections;
  if (path.sampleCount() >= 2) {
    const int last = path.sampleCount() - 1;
    // Samples per cross-section: 0.5 over a spacing of 0.1 gives 5. The floor of 1 keeps the loop
    // below advancing when segmentLength is finer than the sampling.
    const int stride = std::max(1, static_cast<int>(std::lround(segmentLength / path.spacing())));
    for (int i = 0; i < last; i += stride) sections.push_back(i);
    // The last section sits on the end, however the stride falls; a stub shorter than half a
    // stride merges into it.
    if (sections.size() > 1 && last - sections.back() < stride / 2) sections.pop_back();
    // With stride 5 and last 101 the loop stops at 100; that stub of 1 is below 5 / 2 = 2, so 100
    // is dropped and 101 follows 95. Section 0 is never dropped, so a path with two samples still
    // gives two rings.
    sections.push_back(last);
  }
  const int rings = static_cast<int>(sections.size());
  if (rings >= 2) {
    const float half = std::max(roadWidth, 0.0f) * 0.5f;
    const float depth = std::max(thickness, 0.0f);
    // Texture v per unit of length: a width of 4 with tiling 1 gives 0.25, one tile every 4 units.
    // The lower bound avoids dividing by a zero width.
    const float vPerUnit = textureTiling / std::max(roadWidth, 1e-3f);
    Builder b{m};
    m.positions.reserve(static_cast<size_t>(rings) * 8 + 8);
    // Each corner is stored twice, once for each long face that meets there, because a shared
    // vertex could carry only one normal and would shade the edge as rounded.
    for (int s : sections) {
      const size_t i = static_cast<size_t>(s);
      const Vec3 p = path.points()[i];
      const Vec3 up = path.normals()[i];
      const Vec3 right = glm::normalize(glm::cross(up, path.directions()[i]));
      const float v = path.spacing() * static_cast<float>(s) * vPerUnit;
      const Vec3 tl = p - right * half, tr = p + right * half;
      const Vec3 bl = tl - up * depth, br = tr - up * depth;
      b.Vertex(tl, up, {0, v});
      b.Vertex(tr, up, {1, v});
      b.Vertex(bl, -up, {0, v});
      b.Vertex(br, -up, {1, v});
      b.Vertex(tl, -right, {0, v});
      b.Vertex(bl, -right, {1, v});
      b.Vertex(tr, right, {0, v});
      b.Vertex(br, right, {1, v});
    }
    // A closed path repeats its first sample at the end, so the last ring already lies on the
    // first and no wrapping quad is needed.
    for (int r = 0; r + 1 < rings; ++r) {
      const uint32_t a = static_cast<uint32_t>(r) * 8, c = a + 8;
      const Vec3 up = path.normals()[static_cast<size_t>(sections[static_cast<size_t>(r)])];
      const Vec3 right = glm::cross(up, path.directions()[static_cast<size_t>(sections[static_cast<size_t>(r)])]);
      b.Quad(a + 0, a + 1, c + 1, c + 0, up);      // top
      b.Quad(a + 2, a + 3, c + 3, c + 2, -up);     // underside
      b.Quad(a + 4, a + 5, c + 5, c + 4, -right);  // left side
      b.Quad(a + 6, a + 7, c + 7, c + 6, right);   // right side
    }
    if (!path.closed()) {
      for (int end = 0; end < 2; ++end) {
        const int ring = end == 0 ? 0 : rings - 1;
        const uint32_t r = static_cast<uint32_t>(ring) * 8;
        const size_t i = static_cast<size_t>(sections[static_cast<size_t>(ring)]);
        const Vec3 out = path.directions()[i] * (end == 0 ? -1.0f : 1.0f);
        // Caps get vertices of their own because the ring's normals point up, down or sideways,
        // not along the path.
        uint32_t q[4];
        const uint32_t corners[4] = {r + 0, r + 1, r + 3, r + 2};  // around the cross-section
        for (int k = 0; k < 4; ++k)
          q[k] = b.Vertex(m.positions[corners[k]], out, {k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f});
        b.Quad(q[0], q[1], q[2], q[3], out);
      }
    }
  } else {
    LogErrorF("RoadMeshCreator on \"{}\": the path has no length, so the road is empty", gameObject().name);
  }
  m.MarkChanged();

  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter) filter = gameObject().AddComponent<MeshFilter>();
  filter->mesh = mesh_;
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = gameObject().AddComponent<MeshRenderer>();
  if (material) renderer->SetSharedMaterial(material);
}

void RoadMeshCreator::AddMeshCollider() {
  // An existing mesh is reused as it stands. After a rebuild, calling this again passes the same
  // mesh to SetMesh, which refreshes a registered collider.
  if (!mesh_) BuildMesh();
  MeshCollider* collider = GetComponent<MeshCollider>();
  if (!collider) collider = gameObject().AddComponent<MeshCollider>();
  collider->SetMesh(mesh_);
}

void RoadMeshCreator::Describe() {
  ComponentRegistry::Get()
      .Register<RoadMeshCreator>("RoadMeshCreator")
      .Field("roadWidth", &RoadMeshCreator::roadWidth)
      .Field("thickness", &RoadMeshCreator::thickness)
      .Field("textureTiling", &RoadMeshCreator::textureTiling)
      .Field("segmentLength", &RoadMeshCreator::segmentLength)
      .Field("material", &RoadMeshCreator::material)
      .Method("BuildMesh", &RoadMeshCreator::BuildMesh)
      .Method("AddMeshCollider", &RoadMeshCreator::AddMeshCollider);
}

}  // namespace engine
