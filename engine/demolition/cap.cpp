#include "engine/demolition/detail/cap.h"

#include <algorithm>
#include <cmath>

namespace engine::demolition_detail {

namespace {

bool Less(const Vec3& a, const Vec3& b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

float Cross2(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

void CapBuilder::Build(const std::vector<Vec3>& a, const std::vector<Vec3>& b, const Vec3& normal, float tolerance) {
  points.clear();
  triangles.clear();
  const Vec3 n = glm::normalize(normal);
  // Any axis not parallel to the normal gives a basis.
  const Vec3 helper = std::fabs(n.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  u = glm::normalize(glm::cross(helper, n));
  v = glm::cross(n, u);
  if (a.empty()) return;
  Weld(a, b, tolerance);
  Loops();
}

void CapBuilder::Weld(const std::vector<Vec3>& a, const std::vector<Vec3>& b, float tolerance) {
  const size_t count = a.size();
  ends_.clear();
  for (size_t i = 0; i < count; ++i) {
    ends_.push_back({a[i], static_cast<uint32_t>(2 * i)});
    ends_.push_back({b[i], static_cast<uint32_t>(2 * i + 1)});
  }
  // Endpoints computed from the same edge are bit-identical; near ones come from seams. In x
  // order, a point only needs comparing with the points made within `tolerance` of its x.
  std::sort(ends_.begin(), ends_.end(), [](const End& x, const End& y) { return Less(x.p, y.p); });
  pointOfSlot_.resize(2 * count);
  const float tol2 = tolerance * tolerance;
  for (const End& e : ends_) {
    uint32_t id = UINT32_MAX;
    for (size_t k = points.size(); k-- > 0 && e.p.x - points[k].x <= tolerance;) {
      const Vec3 d = e.p - points[k];
      if (glm::dot(d, d) <= tol2) {
        id = static_cast<uint32_t>(k);
        break;
      }
    }
    if (id == UINT32_MAX) {
      points.push_back(e.p);
      id = static_cast<uint32_t>(points.size() - 1);
    }
    pointOfSlot_[e.slot] = id;
  }
  segments_.clear();
  for (size_t i = 0; i < count; ++i) {
    uint32_t p = pointOfSlot_[2 * i], q = pointOfSlot_[2 * i + 1];
    if (p == q) continue;
    if (p > q) std::swap(p, q);
    segments_.push_back(static_cast<uint64_t>(p) << 32 | q);
  }
  // A segment met an even number of times is no boundary (a plane grazing an edge from one side).
  std::sort(segments_.begin(), segments_.end());
  size_t kept = 0;
  for (size_t i = 0; i < segments_.size();) {
    size_t j = i;
    while (j < segments_.size() && segments_[j] == segments_[i]) ++j;
    if ((j - i) % 2 == 1) segments_[kept++] = segments_[i];
    i = j;
  }
  segments_.resize(kept);
}

void CapBuilder::Loops() {
  loopPoints_.clear();
  loopStart_.clear();
  const size_t np = points.size();
  incidenceStart_.assign(np + 1, 0);
  for (uint64_t s : segments_) {
    ++incidenceStart_[(s >> 32) + 1];
    ++incidenceStart_[(s & 0xFFFFFFFFu) + 1];
  }
  for (size_t i = 0; i < np; ++i) incidenceStart_[i + 1] += incidenceStart_[i];
  incidence_.resize(2 * segments_.size());
  ring_.assign(incidenceStart_.begin(), incidenceStart_.end() - 1);  // fill cursors
  for (size_t s = 0; s < segments_.size(); ++s) {
    incidence_[ring_[segments_[s] >> 32]++] = static_cast<uint32_t>(s);
    incidence_[ring_[segments_[s] & 0xFFFFFFFFu]++] = static_cast<uint32_t>(s);
  }
  used_.assign(segments_.size(), 0);
  for (size_t s0 = 0; s0 < segments_.size(); ++s0) {
    if (used_[s0]) continue;
    used_[s0] = 1;
    const uint32_t start = static_cast<uint32_t>(segments_[s0] >> 32);
    uint32_t cur = static_cast<uint32_t>(segments_[s0] & 0xFFFFFFFFu);
    loop_.clear();
    loop_.push_back(start);
    bool closed = false;
    while (loop_.size() <= segments_.size()) {
      if (cur == start) {
        closed = true;
        break;
      }
      loop_.push_back(cur);
      uint32_t next = UINT32_MAX;
      for (uint32_t k = incidenceStart_[cur]; k < incidenceStart_[cur + 1]; ++k) {
        const uint32_t s = incidence_[k];
        if (used_[s]) continue;
        used_[s] = 1;
        const uint32_t lo = static_cast<uint32_t>(segments_[s] >> 32),
                       hi = static_cast<uint32_t>(segments_[s] & 0xFFFFFFFFu);
        next = lo == cur ? hi : lo;
        break;
      }
      if (next == UINT32_MAX) break;  // an open chain (damaged input): no cap for it
      cur = next;
    }
    if (closed && loop_.size() >= 3) {
      loopStart_.push_back(static_cast<uint32_t>(loopPoints_.size()));
      loopPoints_.insert(loopPoints_.end(), loop_.begin(), loop_.end());
    }
  }
  loopStart_.push_back(static_cast<uint32_t>(loopPoints_.size()));
  Fill();
}

namespace {

float SignedArea(const std::vector<Vec2>& flat, const uint32_t* loop, size_t n) {
  float a = 0;
  for (size_t i = 0; i < n; ++i) a += Cross2(flat[loop[i]], flat[loop[(i + 1) % n]]);
  return 0.5f * a;
}

// Even-odd test of a point against a closed outline.
bool Inside(const std::vector<Vec2>& flat, const uint32_t* loop, size_t n, const Vec2& p) {
  bool in = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 &a = flat[loop[i]], &b = flat[loop[j]];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

// One outline fills as it is. Several are sorted into outer outlines and the holes inside them
// (a cut through a ring): each hole is joined to its outer outline by a bridge to a vertex it can
// see, which makes one outline that ear clipping fills around the hole.
void CapBuilder::Fill() {
  const size_t loops = loopStart_.size() - 1;
  if (loops == 0) return;
  if (loops == 1) {
    loop_.assign(loopPoints_.begin(), loopPoints_.end());
    Triangulate();
    return;
  }
  pointFlat_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) pointFlat_[i] = Vec2(glm::dot(points[i], u), glm::dot(points[i], v));
  auto begin = [&](size_t l) { return loopPoints_.data() + loopStart_[l]; };
  auto size = [&](size_t l) { return static_cast<size_t>(loopStart_[l + 1] - loopStart_[l]); };
  // Outer outlines counter-clockwise, holes clockwise, by their nesting depth.
  depth_.assign(loops, 0);
  for (size_t i = 0; i < loops; ++i)
    for (size_t j = 0; j < loops; ++j)
      if (i != j && Inside(pointFlat_, begin(j), size(j), pointFlat_[begin(i)[0]])) ++depth_[i];
  for (size_t l = 0; l < loops; ++l) {
    const bool ccw = SignedArea(pointFlat_, begin(l), size(l)) > 0;
    if (ccw != (depth_[l] % 2 == 0)) std::reverse(begin(l), begin(l) + size(l));
  }
  for (size_t outer = 0; outer < loops; ++outer) {
    if (depth_[outer] % 2) continue;
    loop_.assign(begin(outer), begin(outer) + size(outer));
    // Its holes: one level deeper and inside it; the rightmost hole is bridged first, so later
    // bridges never cross earlier ones.
    holes_.clear();
    for (size_t h = 0; h < loops; ++h)
      if (depth_[h] == depth_[outer] + 1 && Inside(pointFlat_, begin(outer), size(outer), pointFlat_[begin(h)[0]]))
        holes_.push_back(static_cast<uint32_t>(h));
    auto maxX = [&](uint32_t h) {
      float x = -INFINITY;
      for (size_t k = 0; k < size(h); ++k) x = std::max(x, pointFlat_[begin(h)[k]].x);
      return x;
    };
    std::sort(holes_.begin(), holes_.end(), [&](uint32_t a, uint32_t b) { return maxX(a) > maxX(b); });
    for (uint32_t h : holes_) Bridge(begin(h), size(h));
    Triangulate();
  }
}

// Splices the hole (clockwise) into loop_ (counter-clockwise) through the hole's rightmost vertex
// M and an outline vertex P that M sees: … P, M, hole …, M, P, …
void CapBuilder::Bridge(const uint32_t* hole, size_t n) {
  size_t mi = 0;
  for (size_t k = 1; k < n; ++k)
    if (pointFlat_[hole[k]].x > pointFlat_[hole[mi]].x) mi = k;
  const Vec2 m = pointFlat_[hole[mi]];
  // The nearest outline edge hit by a ray from M towards +x.
  const size_t r = loop_.size();
  float bestX = INFINITY;
  size_t edge = SIZE_MAX;
  for (size_t k = 0; k < r; ++k) {
    const Vec2 &a = pointFlat_[loop_[k]], &b = pointFlat_[loop_[(k + 1) % r]];
    if ((a.y > m.y) == (b.y > m.y)) continue;
    const float x = a.x + (b.x - a.x) * (m.y - a.y) / (b.y - a.y);
    if (x >= m.x && x < bestX) {
      bestX = x;
      edge = k;
    }
  }
  if (edge == SIZE_MAX) return;  // numerically lost: the hole is filled over
  const Vec2 hit(bestX, m.y);
  size_t pi = pointFlat_[loop_[edge]].x > pointFlat_[loop_[(edge + 1) % r]].x ? edge : (edge + 1) % r;
  // A reflex outline vertex inside the triangle M, hit, P would hide P: take the one nearest in
  // angle to the ray instead.
  const Vec2 p0 = pointFlat_[loop_[pi]];
  float bestCos = -2;
  for (size_t k = 0; k < r; ++k) {
    const Vec2 &prev = pointFlat_[loop_[(k + r - 1) % r]], &cur = pointFlat_[loop_[k]],
               &next = pointFlat_[loop_[(k + 1) % r]];
    if (Cross2(cur - prev, next - cur) >= 0) continue;  // convex
    const bool inside = Cross2(hit - m, cur - m) * Cross2(hit - m, p0 - m) > 0 &&
                        Cross2(p0 - hit, cur - hit) * Cross2(p0 - hit, m - hit) > 0 &&
                        Cross2(m - p0, cur - p0) * Cross2(m - p0, hit - p0) > 0;
    if (!inside) continue;
    const Vec2 d = cur - m;
    const float c = d.x / std::max(glm::length(d), 1e-30f);
    if (c > bestCos) {
      bestCos = c;
      pi = k;
    }
  }
  ring_.clear();
  ring_.insert(ring_.end(), loop_.begin(), loop_.begin() + static_cast<long>(pi) + 1);
  for (size_t k = 0; k <= n; ++k) ring_.push_back(hole[(mi + k) % n]);
  ring_.insert(ring_.end(), loop_.begin() + static_cast<long>(pi), loop_.end());
  loop_.swap(ring_);
}

// Ear clipping in the plane. A point on a straight run of the outline (a face cut across its two
// triangles) is never an ear tip, but stays a corner of its neighbours' triangles: dropping it
// would leave a T-junction against the piece's side. An outline that will not clip (self-touching)
// is finished as a fan.
void CapBuilder::Triangulate() {
  const size_t m = loop_.size();
  flat_.resize(m);
  Vec2 lo(INFINITY), hi(-INFINITY);
  for (size_t i = 0; i < m; ++i) {
    const Vec3& p = points[loop_[i]];
    flat_[i] = Vec2(glm::dot(p, u), glm::dot(p, v));
    lo = glm::min(lo, flat_[i]);
    hi = glm::max(hi, flat_[i]);
  }
  const Vec2 size = hi - lo;
  const float tiny = 1e-10f * std::max(size.x * size.x + size.y * size.y, 1e-30f);
  float area = 0;
  for (size_t i = 0; i < m; ++i) area += Cross2(flat_[i], flat_[(i + 1) % m]);
  if (std::fabs(area) <= tiny) return;  // a sliver outline: nothing to fill
  ring_.resize(m);
  for (size_t i = 0; i < m; ++i) ring_[i] = static_cast<uint32_t>(area >= 0 ? i : m - 1 - i);

  auto emit = [&](uint32_t a, uint32_t b, uint32_t c) {
    triangles.insert(triangles.end(), {loop_[a], loop_[b], loop_[c]});
  };
  while (ring_.size() > 3) {
    const size_t r = ring_.size();
    bool clipped = false;
    for (size_t i = 0; i < r; ++i) {
      const uint32_t ia = ring_[(i + r - 1) % r], ib = ring_[i], ic = ring_[(i + 1) % r];
      const Vec2 &a = flat_[ia], &b = flat_[ib], &c = flat_[ic];
      if (Cross2(b - a, c - a) <= tiny) continue;  // reflex or straight
      bool blocked = false;
      for (size_t k = 0; k < r && !blocked; ++k) {
        const uint32_t ip = ring_[k];
        if (ip == ia || ip == ib || ip == ic) continue;
        const Vec2& p = flat_[ip];
        // Inside or on the diagonal a–c (a point there would be left out of the fill).
        blocked = Cross2(b - a, p - a) > 0 && Cross2(c - b, p - b) > 0 && Cross2(a - c, p - c) >= -tiny;
      }
      if (blocked) continue;
      emit(ia, ib, ic);
      ring_.erase(ring_.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      for (size_t i = 1; i + 1 < ring_.size(); ++i) emit(ring_[0], ring_[i], ring_[i + 1]);
      ring_.clear();
    }
  }
  if (ring_.size() == 3 && Cross2(flat_[ring_[1]] - flat_[ring_[0]], flat_[ring_[2]] - flat_[ring_[0]]) > tiny)
    emit(ring_[0], ring_[1], ring_[2]);
}

}  // namespace engine::demolition_detail
