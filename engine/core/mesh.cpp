/*
 * Computes bounds, normals and volume of indexed triangle meshes and builds ready-made shapes.
 * Each shape builder fills the arrays of a new Mesh directly, then passes it to Finish, which
 * calls MarkChanged so that bounds and version fit the arrays. Code that edits positions by hand
 * must make that call too. Everything here shares one winding rule: cross(b - a, c - a) of a
 * triangle points out of the solid, and reversing it flips the computed normals and the sign of
 * the volume.
 */
#include "engine/core/mesh.h"

#include <cmath>

namespace engine {

// The box starts from the first position, not from zero, or a mesh away from the origin would get
// a box stretched to reach it: (2,0,0) and (4,1,0) give exactly those as min and max. The version
// goes up for an empty mesh too.
void Mesh::MarkChanged() {
  ++version_;
  if (positions.empty()) {
    bounds_ = {};
    return;
  }
  bounds_.min = bounds_.max = positions[0];
  for (const Vec3& p : positions) {
    bounds_.min = glm::min(bounds_.min, p);
    bounds_.max = glm::max(bounds_.max, p);
  }
}

// Without a submesh list any i gives the range over all indices. With a list, an i outside it
// gives {0, 0}, an empty range.
SubMesh Mesh::GetSubMesh(int i) const {
  if (submeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
  if (i < 0 || i >= static_cast<int>(submeshes.size())) return {};
  return submeshes[static_cast<size_t>(i)];
}

// The cross product is left unnormalised: its length is twice the triangle's area, so areas 1 and
// 3 weigh in as 2 and 6. Vertices shared between triangles come out smooth, unshared ones flat.
// Indices must be below positions.size().
void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3(0));
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vec3& a = positions[indices[t]];
    const Vec3& b = positions[indices[t + 1]];
    const Vec3& c = positions[indices[t + 2]];
    Vec3 n = glm::cross(b - a, c - a);
    normals[indices[t]] += n;
    normals[indices[t + 1]] += n;
    normals[indices[t + 2]] += n;
  }
  for (Vec3& n : normals) {
    float l = glm::length(n);
    // A vertex that no triangle uses, or only zero-area ones, has no direction; it gets +Y instead
    // of a division by zero.
    n = l > 1e-12f ? n / l : Vec3(0, 1, 0);
  }
  MarkChanged();
}

// Adds signed tetrahedra spanned by the origin and each triangle; the parts outside the solid
// cancel only when the mesh is closed. A unit cube gets 1/6 from each face, 1 in total. Doubles
// limit the rounding where large terms cancel.
double Mesh::Volume() const {
  double v = 0;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    glm::dvec3 a = positions[indices[t]], b = positions[indices[t + 1]], c = positions[indices[t + 2]];
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  // Triangles wound clockwise as seen from outside have cross products pointing outwards, so a
  // closed mesh of ours sums to its positive volume; inside-out meshes come out negative.
  return v;
}

namespace primitives {
namespace {
MeshPtr Finish(MeshPtr m, const char* name) {
  m->name = name;
  m->MarkChanged();
  return m;
}
// Adds a quad a-b-c-d (clockwise seen from outside in our left-handed frame).
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  auto base = static_cast<uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c, d});
  m.normals.insert(m.normals.end(), {n, n, n, n});
  m.uvs.insert(m.uvs.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

MeshPtr Cube(Vec3 size) {
  auto m = std::make_shared<Mesh>();
  Vec3 h = size * 0.5f;
  // For each face: outward normal n, and two axes u, v with u × v = -n (clockwise from outside).
  struct Face {
    Vec3 n, u, v;
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    // Multiplying by h picks the half extent of each axis: size (2,4,6) puts the +X face at c =
    // (1,0,0) with u = (0,0,3) and v = (0,2,0). Faces share no vertices, so edges stay hard.
    Vec3 c = f.n * h;
    Vec3 u = f.u * h, v = f.v * h;
    AddQuad(*m, c - u - v, c - u + v, c + u + v, c + u - v, f.n);
  }
  return Finish(m, "Cube");
}

// The last column repeats the positions of the first with u = 1 instead of 0, so the texture does
// not run backwards across the seam. The defaults give 17 * 25 = 425 vertices. Both counts are
// divisors and must be above zero.
MeshPtr Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      m->positions.push_back(n * radius);
      m->normals.push_back(n);
      m->uvs.emplace_back(static_cast<float>(s) / static_cast<float>(segments),
                          1.0f - static_cast<float>(r) / static_cast<float>(rings));
    }
  }
  auto row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
      uint32_t b = a + row;
      // A pole row is a single point, so the triangle with two corners on it is left out at either
      // end.
      if (r != 0) m->indices.insert(m->indices.end(), {a, a + 1, b});
      if (r != rings - 1) m->indices.insert(m->indices.end(), {a + 1, b + 1, b});
    }
  }
  return Finish(m, "Sphere");
}

// A sphere cut at the equator and moved apart by `half` each way. With the defaults, rows 8 and 9
// both lie at 90 degrees, at y = 0.5 and y = -0.5, and the strip between them is the straight
// side. A height up to twice the radius gives a plain sphere.
MeshPtr Capsule(float radius, float height, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  float half = std::max(0.0f, height * 0.5f - radius);
  int total = rings * 2 + 1;  // hemisphere rings plus the seam ring duplicated at the equator
  for (int r = 0; r <= total; ++r) {
    bool top = r <= rings;
    int rr = top ? r : r - 1;
    float phi = kPi * 0.5f * static_cast<float>(rr) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      Vec3 p = n * radius + Vec3(0, top ? half : -half, 0);
      m->positions.push_back(p);
      m->normals.push_back(n);
      m->uvs.emplace_back(static_cast<float>(s) / static_cast<float>(segments),
                          1.0f - static_cast<float>(r) / static_cast<float>(total));
    }
  }
  auto row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < total; ++r) {
    for (int s = 0; s < segments; ++s) {
      uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
      uint32_t b = a + row;
      if (r != 0) m->indices.insert(m->indices.end(), {a, a + 1, b});
      if (r != total - 1) m->indices.insert(m->indices.end(), {a + 1, b + 1, b});
    }
  }
  return Finish(m, "Capsule");
}

// Each segment owns 10 vertices, 4 for the side and 6 for the caps: rim positions are repeated
// because side and cap need different normals there.
MeshPtr Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  float h = height * 0.5f;
  for (int s = 0; s < segments; ++s) {
    float t0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    float t1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    Vec3 d0(std::cos(t0), 0, std::sin(t0)), d1(std::cos(t1), 0, std::sin(t1));
    auto base = static_cast<uint32_t>(m->positions.size());
    m->positions.insert(m->positions.end(), {d0 * radius + Vec3(0, -h, 0), d0 * radius + Vec3(0, h, 0),
                                             d1 * radius + Vec3(0, h, 0), d1 * radius + Vec3(0, -h, 0)});
    m->normals.insert(m->normals.end(), {d0, d0, d1, d1});
    float u0 = static_cast<float>(s) / static_cast<float>(segments);
    float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
    m->uvs.insert(m->uvs.end(), {Vec2(u0, 0), Vec2(u0, 1), Vec2(u1, 1), Vec2(u1, 0)});
    // Side quad (clockwise from outside), then the two cap triangles.
    m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    auto cap = static_cast<uint32_t>(m->positions.size());
    m->positions.insert(m->positions.end(),
                        {Vec3(0, h, 0), d0 * radius + Vec3(0, h, 0), d1 * radius + Vec3(0, h, 0), Vec3(0, -h, 0),
                         d0 * radius + Vec3(0, -h, 0), d1 * radius + Vec3(0, -h, 0)});
    m->normals.insert(m->normals.end(),
                      {Vec3(0, 1, 0), Vec3(0, 1, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, -1, 0), Vec3(0, -1, 0)});
    m->uvs.insert(m->uvs.end(),
                  {Vec2(0.5f), Vec2(0.5f) + Vec2(d0.x, d0.z) * 0.5f, Vec2(0.5f) + Vec2(d1.x, d1.z) * 0.5f, Vec2(0.5f),
                   Vec2(0.5f) + Vec2(d0.x, d0.z) * 0.5f, Vec2(0.5f) + Vec2(d1.x, d1.z) * 0.5f});
    // The caps face opposite ways, so the top lists d1 before d0 and the bottom d0 before d1.
    m->indices.insert(m->indices.end(), {cap, cap + 2, cap + 1, cap + 3, cap + 4, cap + 5});
  }
  return Finish(m, "Cylinder");
}

MeshPtr Plane(Vec2 size, int cells) {
  auto m = std::make_shared<Mesh>();
  // Zero cells would divide by zero below.
  cells = std::max(1, cells);
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      float fx = static_cast<float>(x) / static_cast<float>(cells),
            fz = static_cast<float>(z) / static_cast<float>(cells);
      m->positions.emplace_back((fx - 0.5f) * size.x, 0, (fz - 0.5f) * size.y);
      m->normals.emplace_back(0, 1, 0);
      m->uvs.emplace_back(fx, fz);
    }
  }
  auto row = static_cast<uint32_t>(cells + 1);
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      uint32_t a = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
      m->indices.insert(m->indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
    }
  }
  return Finish(m, "Plane");
}

MeshPtr Quad(Vec2 size) {
  auto m = std::make_shared<Mesh>();
  Vec2 h = size * 0.5f;
  AddQuad(*m, Vec3(-h.x, -h.y, 0), Vec3(-h.x, h.y, 0), Vec3(h.x, h.y, 0), Vec3(h.x, -h.y, 0), Vec3(0, 0, -1));
  return Finish(m, "Quad");
}

}  // namespace primitives
}  // namespace engine
