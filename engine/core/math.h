#pragma once
// Math conventions shared by every engine module: +X right, +Y up, +Z forward (left-handed, as the
// authored content expects); Euler angles are degrees applied Z, then X, then Y (yaw last).
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // linear RGBA, 0 … 1

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Rotation from Euler degrees (Z, then X, then Y).
Quat EulerToQuat(const Vec3& degrees);
// Euler degrees in 0 … 360 that EulerToQuat maps back to the same rotation. Near X = ±90 the
// split between Y and Z is not unique; Z is then reported as 0.
Vec3 QuatToEuler(const Quat& q);

// Rotation turning +Z towards `forward` with +Y as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

// Rotate `v` by `degrees` about `axis` (unit length).
Quat AngleAxis(float degrees, const Vec3& axis);

// Spherical interpolation of two position vectors: the direction turns evenly and the length
// changes linearly; t is clamped to 0 … 1.
Vec3 SlerpVec(const Vec3& a, const Vec3& b, float t);

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Smallest signed difference b − a in degrees, in −180 … 180.
float DeltaAngle(float a, float b);

}  // namespace engine
