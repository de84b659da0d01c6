/*
 * Converts between Euler angles in degrees and quaternions, builds look rotations, and
 * interpolates directions and angles. EulerToQuat and QuatToEuler share one rotation order, so a
 * change to one must be matched in the other. LookRotation and SlerpVec branch on near-zero
 * lengths and parallel vectors before they divide or normalize.
 */
#include "engine/core/math.h"

#include <cmath>

namespace engine {

Quat EulerToQuat(const Vec3& d) {
  Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  // The rightmost factor acts first: z, then x, then y.
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 359.9995f) r = 0;  // keep 360 - epsilon from reading as a full turn
  return r;
}
}  // namespace

Vec3 QuatToEuler(const Quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row]. With R = Ry * Rx * Rz, row 1 is (cx sz, cx cz, -sx).
  float r12 = m[2][1];
  float sx = -r12;
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  float x = std::asin(sx);
  float y, z;
  // Near x = 90 or -90 degrees, y and z turn about the same axis, so the other branch fixes z at 0
  // and lets y take the whole turn.
  if (std::abs(sx) < 0.99999f) {
    z = std::atan2(m[0][1], m[1][1]);
    y = std::atan2(m[2][0], m[2][2]);
  } else {
    z = 0;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  // The columns are where the axes end up, so +z maps to `forward`.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis)); }

Vec3 SlerpVec(const Vec3& a, const Vec3& b, float t) {
  t = Clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  Vec3 da = a / la, db = b / lb;
  float d = glm::clamp(glm::dot(da, db), -1.0f, 1.0f);
  float theta = std::acos(d) * t;
  // The part of db perpendicular to da; turning from da towards it by theta follows the arc
  // between them.
  Vec3 rel = db - da * d;
  float rl = glm::length(rel);
  Vec3 dir;
  if (rl < 1e-6f) {
    dir = d > 0 ? da : glm::normalize(glm::mix(da, db, t) + Vec3(1e-6f));
  } else {
    rel /= rl;
    dir = da * std::cos(theta) + rel * std::sin(theta);
  }
  return dir * Lerp(la, lb, t);
}

float DeltaAngle(float a, float b) {
  // From 350 to 10 the difference is -340, which the last correction turns into 20, the short way
  // round.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace engine
