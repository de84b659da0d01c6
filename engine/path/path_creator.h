#pragma once
// PathCreator: a smooth path through control points authored on a template or scene object.
//
//   {"type": "PathCreator", "points": [[0, 0, 0], [0, 0, 20], [5, 0, 40]], "closed": false}
//
// The points are in the object's local space, so a level copied under a parent carries its road
// along. Queries answer in world space. Distances are measured along the local curve: they equal
// world distances unless the object is scaled.
//
// The sampled path (VertexPath) is rebuilt on the first query after `points`, `closed` or `spacing`
// changed; editing the fields directly is enough. A path with fewer than 2 points has length 0 and
// answers the only point (or the object's position); each build of such a path is logged.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/path/vertex_path.h"

namespace engine {

class PathCreator : public Component {
 public:
  static void Describe();    // its listing in the component registry
  std::vector<Vec3> points;  // local space
  bool closed = false;
  float spacing = VertexPath::kDefaultSpacing;  // distance between samples, local units

  // The sampled path in local space.
  const VertexPath& path() const;
  float length() const { return path().length(); }

  Vec3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vec3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vec3 GetNormalAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Forward along the path, up from its normal; world space.
  Quat GetRotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  float GetClosestDistanceAlongPath(const Vec3& worldPoint) const;

  // Increments whenever the sampled path is rebuilt, so builders (the road) can tell it changed.
  uint64_t version() const {
    path();
    return version_;
  }

 private:
  mutable VertexPath path_;
  mutable std::vector<Vec3> builtPoints_;
  mutable bool builtClosed_ = false;
  mutable float builtSpacing_ = 0;
  mutable uint64_t version_ = 0;
};

}  // namespace engine
