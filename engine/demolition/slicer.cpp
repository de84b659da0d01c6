#include "engine/demolition/slicer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/demolition/detail/cap.h"

namespace engine {

namespace {

// A crossed edge's new vertex, one copy in each piece.
struct EdgeEntry {
  uint64_t key = UINT64_MAX;
  uint32_t front = 0, back = 0;
  Vec3 point{0};
};

bool Less(const Vec3& a, const Vec3& b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

struct SliceWorkspace::Impl {
  std::vector<int8_t> side;
  std::vector<float> dist;
  std::vector<int32_t> frontOf, backOf;  // input vertex → piece vertex, −1 until used
  std::vector<EdgeEntry> edges;          // open addressing, power-of-two size
  std::vector<Vec3> segA, segB;          // where the plane crossed, for the caps
  demolition_detail::CapBuilder cap;
};

SliceWorkspace::SliceWorkspace() : impl_(std::make_unique<Impl>()) {}
SliceWorkspace::~SliceWorkspace() = default;

namespace {

class Slicer {
 public:
  Slicer(const Mesh& in, SlicePieces& out, SliceWorkspace::Impl& w, const SliceOptions& opt, const Vec3& normal,
         bool outwardIsRightHanded, float weld)
      : in_(in), out_(out), w_(w), opt_(opt), normal_(normal), rightHanded_(outwardIsRightHanded), weld_(weld) {
    hasNormals_ = in.normals.size() == in.positions.size();
    hasUvs_ = in.uvs.size() == in.positions.size();
    hasColors_ = in.colors.size() == in.positions.size();
    writeColors_ = hasColors_ || opt.colorCaps;
  }

  void Run() {
    const size_t n = in_.positions.size();
    w_.frontOf.assign(n, -1);
    w_.backOf.assign(n, -1);
    size_t cap = 64;
    while (cap < in_.indices.size()) cap <<= 1;
    w_.edges.assign(cap, EdgeEntry{});
    w_.segA.clear();
    w_.segB.clear();
    for (Mesh* m : {&out_.front, &out_.back}) {
      m->name = in_.name;
      m->positions.clear();
      m->normals.clear();
      m->uvs.clear();
      m->colors.clear();
      m->indices.clear();
      m->submeshes.clear();
    }
    for (int s = 0; s < in_.SubMeshCount(); ++s) {
      const SubMesh sm = in_.GetSubMesh(s);
      const uint32_t f0 = Count(out_.front), b0 = Count(out_.back);
      const size_t end = std::min<size_t>(in_.indices.size(), size_t{sm.firstIndex} + sm.indexCount);
      for (size_t t = sm.firstIndex; t + 2 < end; t += 3) Triangle(t);
      out_.front.submeshes.push_back({f0, Count(out_.front) - f0});
      out_.back.submeshes.push_back({b0, Count(out_.back) - b0});
    }
    Caps();
    out_.front.MarkChanged();
    out_.back.MarkChanged();
  }

 private:
  static uint32_t Count(const Mesh& m) { return static_cast<uint32_t>(m.indices.size()); }

  // A triangle corner: an input vertex, or the new vertex of a crossed edge.
  struct Corner {
    bool edge;
    uint32_t id;  // input vertex, or slot in the edge table
  };

  uint32_t Append(Mesh& m, const Vec3& p, const Vec3& nrm, const Vec2& uv, const Color& c) {
    m.positions.push_back(p);
    if (hasNormals_) m.normals.push_back(nrm);
    if (hasUvs_) m.uvs.push_back(uv);
    if (writeColors_) m.colors.push_back(c);
    return static_cast<uint32_t>(m.positions.size() - 1);
  }

  uint32_t Input(uint32_t i, bool front) {
    std::vector<int32_t>& map = front ? w_.frontOf : w_.backOf;
    if (map[i] < 0) {
      map[i] = static_cast<int32_t>(Append(front ? out_.front : out_.back, in_.positions[i],
                                           hasNormals_ ? in_.normals[i] : Vec3(0), hasUvs_ ? in_.uvs[i] : Vec2(0),
                                           hasColors_ ? in_.colors[i] : Color(1)));
    }
    return static_cast<uint32_t>(map[i]);
  }

  uint32_t Resolve(const Corner& c, bool front) {
    if (!c.edge) return Input(c.id, front);
    return front ? w_.edges[c.id].front : w_.edges[c.id].back;
  }

  // The vertex where edge i–j meets the plane. Computed from the edge's endpoints in a fixed
  // order (by position), so the two triangles sharing the edge, and split copies of its vertices,
  // get the same point to the last bit: that is what lets the caps weld.
  Corner Cross(uint32_t i, uint32_t j) {
    const uint64_t key = i < j ? (uint64_t{i} << 32 | j) : (uint64_t{j} << 32 | i);
    const size_t mask = w_.edges.size() - 1;
    size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    while (w_.edges[slot].key != UINT64_MAX && w_.edges[slot].key != key) slot = (slot + 1) & mask;
    EdgeEntry& e = w_.edges[slot];
    if (e.key == key) return {true, static_cast<uint32_t>(slot)};
    e.key = key;
    uint32_t a = i, b = j;
    if (Less(in_.positions[b], in_.positions[a])) std::swap(a, b);
    const float da = w_.dist[a], db = w_.dist[b];
    const float t = da / (da - db);
    const Vec3 p = in_.positions[a] + (in_.positions[b] - in_.positions[a]) * t;
    Vec3 nrm(0);
    if (hasNormals_) {
      nrm = glm::mix(in_.normals[a], in_.normals[b], t);
      const float len = glm::length(nrm);
      if (len > 1e-12f) nrm /= len;
    }
    const Vec2 uv = hasUvs_ ? glm::mix(in_.uvs[a], in_.uvs[b], t) : Vec2(0);
    const Color col = hasColors_ ? glm::mix(in_.colors[a], in_.colors[b], t) : Color(1);
    e.point = p;
    e.front = Append(out_.front, p, nrm, uv, col);
    e.back = Append(out_.back, p, nrm, uv, col);
    // The table holds at most one entry per crossed edge; it is sized for every edge of the mesh.
    return {true, static_cast<uint32_t>(slot)};
  }

  Vec3 PointOf(const Corner& c) const { return c.edge ? w_.edges[c.id].point : in_.positions[c.id]; }

  void Emit(bool front, const Corner& a, const Corner& b, const Corner& c) {
    Mesh& m = front ? out_.front : out_.back;
    const uint32_t ia = Resolve(a, front), ib = Resolve(b, front), ic = Resolve(c, front);
    m.indices.insert(m.indices.end(), {ia, ib, ic});
  }

  void Segment(const Vec3& a, const Vec3& b) {
    w_.segA.push_back(a);
    w_.segB.push_back(b);
  }

  void Triangle(size_t t) {
    const size_t n = in_.positions.size();
    uint32_t v[3] = {in_.indices[t], in_.indices[t + 1], in_.indices[t + 2]};
    if (v[0] >= n || v[1] >= n || v[2] >= n) return;  // bad index: the triangle is dropped
    if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) return;
    const int s[3] = {w_.side[v[0]], w_.side[v[1]], w_.side[v[2]]};
    const bool pos = s[0] > 0 || s[1] > 0 || s[2] > 0;
    const bool neg = s[0] < 0 || s[1] < 0 || s[2] < 0;
    const int zeros = (s[0] == 0) + (s[1] == 0) + (s[2] == 0);
    const Corner c[3] = {{false, v[0]}, {false, v[1]}, {false, v[2]}};
    if (!pos || !neg) {
      bool front = pos;
      if (zeros == 3) {
        // In the plane: a face looking along the normal closes the back piece, and the reverse.
        const Vec3& p0 = in_.positions[v[0]];
        Vec3 outward = glm::cross(in_.positions[v[1]] - p0, in_.positions[v[2]] - p0);
        if (!rightHanded_) outward = -outward;
        front = glm::dot(outward, normal_) < 0;
      }
      Emit(front, c[0], c[1], c[2]);
      if (zeros == 2 && pos) {
        // An edge lying in the plane bounds the cut; only the front triangle names it, so an edge
        // with triangles on both sides counts once.
        const int lone = s[0] != 0 ? 0 : (s[1] != 0 ? 1 : 2);
        Segment(in_.positions[v[(lone + 1) % 3]], in_.positions[v[(lone + 2) % 3]]);
      }
      return;
    }
    if (zeros == 1) {
      // One corner on the plane, the others on opposite sides: two triangles.
      const int z = s[0] == 0 ? 0 : (s[1] == 0 ? 1 : 2);
      const int a = (z + 1) % 3, b = (z + 2) % 3;
      const Corner x = Cross(v[a], v[b]);
      Emit(s[a] > 0, c[z], c[a], x);
      Emit(s[b] > 0, c[z], x, c[b]);
      Segment(in_.positions[v[z]], PointOf(x));
      return;
    }
    // One corner alone on its side: a triangle there and a quad (two triangles) on the other.
    const int lone = (s[0] == s[1]) ? 2 : (s[0] == s[2] ? 1 : 0);
    const int a = (lone + 1) % 3, b = (lone + 2) % 3;
    const Corner xa = Cross(v[lone], v[a]);
    const Corner xb = Cross(v[lone], v[b]);
    const bool loneFront = s[lone] > 0;
    Emit(loneFront, c[lone], xa, xb);
    Emit(!loneFront, xa, c[a], c[b]);
    Emit(!loneFront, xa, c[b], xb);
    Segment(PointOf(xa), PointOf(xb));
  }

  void Caps() {
    demolition_detail::CapBuilder& cb = w_.cap;
    cb.Build(w_.segA, w_.segB, normal_, weld_);
    const uint32_t f0 = Count(out_.front), b0 = Count(out_.back);
    if (!cb.triangles.empty()) {
      // Texture coordinates span the cut's own extent, so a cap shows its whole texture.
      Vec2 lo(INFINITY), hi(-INFINITY);
      for (const Vec3& p : cb.points) {
        const Vec2 q(glm::dot(p, cb.u), glm::dot(p, cb.v));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
      }
      const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-12f});
      const Color col = opt_.colorCaps ? opt_.capColor : Color(1);
      const uint32_t baseF = static_cast<uint32_t>(out_.front.positions.size());
      const uint32_t baseB = static_cast<uint32_t>(out_.back.positions.size());
      for (const Vec3& p : cb.points) {
        const Vec2 uv = (Vec2(glm::dot(p, cb.u), glm::dot(p, cb.v)) - lo) / extent;
        Append(out_.front, p, -normal_, uv, col);
        Append(out_.back, p, normal_, uv, col);
      }
      // Builder triangles have (p1 − p0) × (p2 − p0) along the normal: with right-handed outward
      // faces that is the back piece's outside, and the front piece takes them reversed.
      for (size_t i = 0; i + 2 < cb.triangles.size(); i += 3) {
        const uint32_t a = cb.triangles[i], b = cb.triangles[i + 1], c = cb.triangles[i + 2];
        const uint32_t p = rightHanded_ ? c : b, q = rightHanded_ ? b : c;
        out_.front.indices.insert(out_.front.indices.end(), {baseF + a, baseF + p, baseF + q});
        out_.back.indices.insert(out_.back.indices.end(), {baseB + a, baseB + q, baseB + p});
      }
    }
    out_.front.submeshes.push_back({f0, Count(out_.front) - f0});
    out_.back.submeshes.push_back({b0, Count(out_.back) - b0});
  }

  const Mesh& in_;
  SlicePieces& out_;
  SliceWorkspace::Impl& w_;
  const SliceOptions& opt_;
  Vec3 normal_;
  bool rightHanded_;  // outward faces have (b − a) × (c − a) pointing out
  float weld_;        // cut points this close are one
  bool hasNormals_ = false, hasUvs_ = false, hasColors_ = false, writeColors_ = false;
};

}  // namespace

SliceResult SliceMesh(const Mesh& mesh, const SlicePlane& plane, SlicePieces& out, SliceWorkspace& workspace,
                      const SliceOptions& options) {
  const float len = glm::length(plane.normal);
  if (!(len > 0) || !std::isfinite(len) || !Finite(plane.point)) return SliceResult::Invalid;
  const size_t n = mesh.positions.size();
  if (n == 0 || mesh.indices.size() < 3) return SliceResult::Invalid;
  const Vec3 normal = plane.normal / len;

  SliceWorkspace::Impl& w = workspace.impl();
  Vec3 lo(INFINITY), hi(-INFINITY);
  for (const Vec3& p : mesh.positions)
    if (Finite(p)) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  if (!Finite(lo)) return SliceResult::Invalid;
  // Closer than this to the plane counts as on it: no sliver triangles, no cracks from rounding.
  const float eps = 1e-5f * std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-6f});
  w.dist.resize(n);
  w.side.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec3& p = mesh.positions[i];
    const float d = Finite(p) ? glm::dot(p - plane.point, normal) : 0;
    w.dist[i] = d;
    w.side[i] = static_cast<int8_t>(d > eps ? 1 : (d < -eps ? -1 : 0));
  }
  bool front = false, back = false, any = false;
  // Which way the mesh's faces look out: the sign of its volume under right-handed winding. The
  // caps follow it, so pieces keep whatever convention the mesh was made in.
  double orientation = 0;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a >= n || b >= n || c >= n) continue;
    any = true;
    const glm::dvec3 pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[c];
    const double o = glm::dot(pa, glm::cross(pb, pc));
    if (std::isfinite(o)) orientation += o;
    for (uint32_t i : {a, b, c}) {
      front |= w.side[i] > 0;
      back |= w.side[i] < 0;
    }
  }
  if (!any) return SliceResult::Invalid;
  if (!front || !back) return SliceResult::Missed;
  Slicer(mesh, out, w, options, normal, orientation >= 0, 4 * eps).Run();
  return SliceResult::Sliced;
}

}  // namespace engine
