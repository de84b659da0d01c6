#pragma once
// PathFollower: moves its object along a PathCreator's path, or answers where a travelled
// distance lies for an owner that moves the object itself.
//
//   {"type": "PathFollower", "pathCreator": "Level/plane/PathCreate", "speed": 0,
//    "distanceTravelled": 10, "endOfPathInstruction": "Stop"}
//
// Update: when `speed` is not 0 and the path is set, distanceTravelled grows by speed × frame time
// and the object takes the world position and rotation at that distance. With speed 0 the follower
// never writes the transform, so an owner that drives distanceTravelled (the runner) or a tween
// keeps full control. Distances past either end follow endOfPathInstruction; distanceTravelled
// itself is never wrapped, so it keeps counting the distance covered.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/path/vertex_path.h"

namespace engine {

class PathCreator;

class PathFollower : public Component {
 public:
  static void Describe();  // its listing in the component registry
  Ref<PathCreator> pathCreator;
  float speed = 5;  // path units per second
  float distanceTravelled = 0;
  EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Loop;

  PathCreator* path() const { return pathCreator.get(); }
  void SetPath(PathCreator* creator) { pathCreator = creator; }

  // World placement at `distance` under this follower's end-of-path setting. Without a path: the
  // object's own position and rotation.
  Vec3 PositionAtDistance(float distance) const;
  Quat RotationAtDistance(float distance) const;
  Vec3 Position() const { return PositionAtDistance(distanceTravelled); }
  Quat Rotation() const { return RotationAtDistance(distanceTravelled); }

  void Update() override;
};

}  // namespace engine
