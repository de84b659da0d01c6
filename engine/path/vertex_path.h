#pragma once
// The maths of a spline path: a smooth curve through control points, sampled evenly by distance.
// No components, no scene: PathCreator wraps one of these in its object's local space.
//
// The curve is a centripetal Catmull-Rom spline: it passes through every control point and never
// forms cusps or loops between close points. Samples lie `spacing` apart along the curve (a little
// less, so that the last sample lands on the end), so a distance maps to a sample index by one
// division and queries cost the same anywhere on the path.
//
// Frames: the direction is the unit tangent (forward, +Z of the rotation); the normal is "up" (+Y
// of the rotation), the world's up made perpendicular to the tangent, so a road built on it stays
// level across; where the path runs vertically the previous sample's normal carries on.
#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// What a distance outside 0 … length means.
enum class EndOfPathInstruction {
  Loop,     // starts again at the other end
  Reverse,  // runs back and forth (ping-pong)
  Stop,     // holds the end reached
};

class VertexPath {
 public:
  static constexpr float kDefaultSpacing = 0.1f;
  // The most samples a path keeps (and the most points its curve is traced with): about 36 MB.
  // A longer path is sampled more sparsely, with a log line.
  static constexpr size_t kMaxSamples = size_t{1} << 20;

  // An empty path: length 0, every point at the origin.
  VertexPath() = default;
  // Fewer than 2 points: a path of length 0 at the only point (or the origin), never an error
  // here; the components report it. A spacing that is not positive uses the default.
  VertexPath(const std::vector<Vec3>& points, bool closed, float spacing = kDefaultSpacing);

  float length() const { return length_; }
  bool closed() const { return closed_; }
  // Distance between neighbouring samples (length / (sampleCount − 1)).
  float spacing() const { return spacing_; }
  int sampleCount() const { return static_cast<int>(points_.size()); }
  // Samples from the start to the end; a closed path repeats its first sample at the end.
  const std::vector<Vec3>& points() const { return points_; }
  const std::vector<Vec3>& directions() const { return directions_; }
  const std::vector<Vec3>& normals() const { return normals_; }

  // `distance` along the path, mapped into 0 … length by `end`.
  float MapDistance(float distance, EndOfPathInstruction end) const;
  Vec3 PointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vec3 DirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vec3 NormalAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Forward along the path, up from its normal.
  Quat RotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Distance of the path point nearest to `point`.
  float ClosestDistance(const Vec3& point) const;

 private:
  struct Locus {
    int index = 0;  // sample before the distance
    float t = 0;    // 0 … 1 towards the next sample
  };
  Locus Locate(float distance, EndOfPathInstruction end) const;

  std::vector<Vec3> points_;
  std::vector<Vec3> directions_;
  std::vector<Vec3> normals_;
  float length_ = 0;
  float spacing_ = 0;
  bool closed_ = false;
};

}  // namespace engine
