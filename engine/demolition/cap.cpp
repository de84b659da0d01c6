#include "engine/demolition/cap.h"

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
        const uint32_t lo = static_cast<uint32_t>(segments_[s] >> 32), hi = static_cast<uint32_t>(segments_[s] & 0xFFFFFFFFu);
        next = lo == cur ? hi : lo;
        break;
      }
      if (next == UINT32_MAX) break;  // an open chain (damaged input): no cap for it
      cur = next;
    }
    if (closed && loop_.size() >= 3) Triangulate();
  }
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
