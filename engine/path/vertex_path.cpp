#include "engine/path/vertex_path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

// Knot interval of the centripetal parameterisation; never zero, so coincident neighbours cannot
// divide by zero.
float Knot(const Vec3& a, const Vec3& b) { return std::max(std::sqrt(glm::length(b - a)), 1e-4f); }

// Barry and Goldman's pyramid for the segment p1 → p2, u in 0 … 1.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
  const float t0 = 0, t1 = t0 + Knot(p0, p1), t2 = t1 + Knot(p1, p2), t3 = t2 + Knot(p2, p3);
  const float t = t1 + (t2 - t1) * u;
  Vec3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
  Vec3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
  Vec3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
  Vec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
  Vec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
  return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

// The curve as a fine polyline: enough points per segment that its length is the curve's to well
// under a sample spacing.
std::vector<Vec3> Densify(const std::vector<Vec3>& p, bool closed, float spacing) {
  const int n = static_cast<int>(p.size());
  const int segments = closed ? n : n - 1;
  // The whole polyline stays inside one budget, however many control points the data has.
  const int maxSteps =
      std::max(8, static_cast<int>(VertexPath::kMaxSamples / static_cast<size_t>(std::max(segments, 1))));
  auto at = [&](int i) -> Vec3 {
    if (closed) return p[static_cast<size_t>(((i % n) + n) % n)];
    // Open ends: mirrored phantom points keep the end tangents pointing along the end segments.
    if (i < 0) return 2.0f * p[0] - p[1];
    if (i >= n) return 2.0f * p[static_cast<size_t>(n - 1)] - p[static_cast<size_t>(n - 2)];
    return p[static_cast<size_t>(i)];
  };
  std::vector<Vec3> dense{p[0]};
  for (int s = 0; s < segments; ++s) {
    const Vec3 p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
    const float chord = glm::length(p2 - p1);
    const double wanted = std::ceil(static_cast<double>(chord) / (spacing * 0.25));
    const int steps = static_cast<int>(std::clamp(wanted, 8.0, static_cast<double>(std::min(maxSteps, 100000))));
    for (int k = 1; k <= steps; ++k) dense.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / steps));
  }
  if (closed) dense.back() = p[0];  // exactly closed, whatever the rounding
  return dense;
}

}  // namespace

VertexPath::VertexPath(const std::vector<Vec3>& input, bool closed, float spacing) {
  closed_ = closed;
  if (!(spacing > 0)) spacing = kDefaultSpacing;
  // Repeated control points add nothing but zero-length segments.
  std::vector<Vec3> p;
  for (const Vec3& v : input)
    if (p.empty() || glm::length(v - p.back()) > 1e-6f) p.push_back(v);
  if (closed && p.size() > 2 && glm::length(p.back() - p.front()) <= 1e-6f) p.pop_back();
  bool finite = true;
  for (const Vec3& v : p) finite &= std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  if (!finite || p.size() > kMaxSamples) {
    LogErrorF("path: {}; the path is a single point (check the path's control points)",
              finite ? fmt::format("{} control points, more than the {} a path takes", p.size(), kMaxSamples)
                     : std::string("a control point is not a finite number"));
    p.clear();
  }
  if (p.size() < 2) {
    points_ = {p.empty() ? Vec3(0) : p[0]};
    directions_ = {Vec3(0, 0, 1)};
    normals_ = {Vec3(0, 1, 0)};
    return;
  }
  // A closed path of two points would retrace itself; it is the open one.
  if (p.size() == 2) closed_ = false;

  const std::vector<Vec3> dense = Densify(p, closed_, spacing);
  // Summed in double: a long road has tens of thousands of tiny steps.
  std::vector<double> cum(dense.size(), 0);
  for (size_t i = 1; i < dense.size(); ++i) cum[i] = cum[i - 1] + glm::length(dense[i] - dense[i - 1]);
  length_ = static_cast<float>(cum.back());

  // The samples are capped: a point moved far away would otherwise ask for gigabytes of them.
  // Past the cap the samples are spread wider than asked.
  const double wantedSegments = std::max(1.0, std::round(static_cast<double>(length_) / spacing));
  if (!(wantedSegments <= static_cast<double>(kMaxSamples - 1)))
    LogErrorF(
        "path: {:.0f} units long at a spacing of {}, more than {} samples; sampled every {:.3f} units instead "
        "(check the path's control points)",
        length_, spacing, kMaxSamples - 1, length_ / static_cast<double>(kMaxSamples - 1));
  const int segments = static_cast<int>(std::min(wantedSegments, static_cast<double>(kMaxSamples - 1)));
  spacing_ = length_ / static_cast<float>(segments);
  points_.reserve(static_cast<size_t>(segments) + 1);
  size_t j = 0;
  for (int k = 0; k <= segments; ++k) {
    const double s = cum.back() * k / segments;
    while (j + 2 < dense.size() && cum[j + 1] < s) ++j;
    const double span = cum[j + 1] - cum[j];
    const float t = span > 0 ? static_cast<float>(std::clamp((s - cum[j]) / span, 0.0, 1.0)) : 0.0f;
    points_.push_back(glm::mix(dense[j], dense[j + 1], t));
  }
  if (closed_) points_.back() = points_.front();

  const int last = segments;
  directions_.resize(points_.size());
  for (int i = 0; i <= last; ++i) {
    Vec3 before, after;
    if (closed_) {
      // points_[last] repeats points_[0]: their neighbours are points_[1] and points_[last − 1].
      int im = i == 0 ? last - 1 : i - 1, ip = i == last ? 1 : i + 1;
      before = points_[static_cast<size_t>(im)];
      after = points_[static_cast<size_t>(ip)];
    } else {
      before = points_[static_cast<size_t>(std::max(0, i - 1))];
      after = points_[static_cast<size_t>(std::min(last, i + 1))];
    }
    Vec3 d = after - before;
    float len = glm::length(d);
    directions_[static_cast<size_t>(i)] =
        len > 0 ? d / len : (i > 0 ? directions_[static_cast<size_t>(i - 1)] : Vec3(0, 0, 1));
  }

  normals_.resize(points_.size());
  Vec3 previous(0, 1, 0);
  for (size_t i = 0; i < points_.size(); ++i) {
    const Vec3& dir = directions_[i];
    Vec3 up(0, 1, 0);
    Vec3 n = up - dir * glm::dot(up, dir);
    if (glm::length(n) < 1e-3f) {
      // Vertical here: carry the last normal on (or, at the start, any horizontal one).
      Vec3 carry = i > 0 ? previous : (std::abs(dir.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0));
      n = carry - dir * glm::dot(carry, dir);
    }
    previous = normals_[i] = glm::normalize(n);
  }
}

float VertexPath::MapDistance(float distance, EndOfPathInstruction end) const {
  if (!(length_ > 0) || !std::isfinite(distance)) return 0;
  switch (end) {
    case EndOfPathInstruction::Loop: {
      float m = std::fmod(distance, length_);
      return m < 0 ? m + length_ : m;
    }
    case EndOfPathInstruction::Reverse: {
      float m = std::fmod(distance, 2 * length_);
      if (m < 0) m += 2 * length_;
      return m > length_ ? 2 * length_ - m : m;
    }
    case EndOfPathInstruction::Stop: return std::clamp(distance, 0.0f, length_);
  }
  return 0;
}

VertexPath::Locus VertexPath::Locate(float distance, EndOfPathInstruction end) const {
  if (points_.size() < 2) return {};
  const float f = MapDistance(distance, end) / spacing_;
  const int last = static_cast<int>(points_.size()) - 2;
  const int i = std::clamp(static_cast<int>(std::floor(f)), 0, last);
  return {i, std::clamp(f - static_cast<float>(i), 0.0f, 1.0f)};
}

Vec3 VertexPath::PointAtDistance(float distance, EndOfPathInstruction end) const {
  if (points_.size() < 2) return points_.empty() ? Vec3(0) : points_[0];
  Locus l = Locate(distance, end);
  return glm::mix(points_[static_cast<size_t>(l.index)], points_[static_cast<size_t>(l.index) + 1], l.t);
}

Vec3 VertexPath::DirectionAtDistance(float distance, EndOfPathInstruction end) const {
  if (points_.size() < 2) return Vec3(0, 0, 1);
  Locus l = Locate(distance, end);
  Vec3 d = glm::mix(directions_[static_cast<size_t>(l.index)], directions_[static_cast<size_t>(l.index) + 1], l.t);
  float len = glm::length(d);
  return len > 0 ? d / len : directions_[static_cast<size_t>(l.index)];
}

Vec3 VertexPath::NormalAtDistance(float distance, EndOfPathInstruction end) const {
  if (points_.size() < 2) return Vec3(0, 1, 0);
  Locus l = Locate(distance, end);
  Vec3 n = glm::mix(normals_[static_cast<size_t>(l.index)], normals_[static_cast<size_t>(l.index) + 1], l.t);
  Vec3 dir = DirectionAtDistance(distance, end);
  n -= dir * glm::dot(n, dir);  // blending two frames can tilt the normal off the blended tangent
  float len = glm::length(n);
  return len > 1e-6f ? n / len : normals_[static_cast<size_t>(l.index)];
}

Quat VertexPath::RotationAtDistance(float distance, EndOfPathInstruction end) const {
  return LookRotation(DirectionAtDistance(distance, end), NormalAtDistance(distance, end));
}

float VertexPath::ClosestDistance(const Vec3& point) const {
  if (points_.size() < 2) return 0;
  float best = INFINITY, bestDistance = 0;
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    Vec3 a = points_[i], ab = points_[i + 1] - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vec3 c = a + ab * t;
    float d2 = glm::dot(point - c, point - c);
    if (d2 < best) {
      best = d2;
      bestDistance = (static_cast<float>(i) + t) * spacing_;
    }
  }
  return bestDistance;
}

}  // namespace engine
