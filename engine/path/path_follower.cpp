/*
 * Turns a travelled distance into a world position and rotation by asking the linked PathCreator;
 * the object's own transform stands in when no path is linked. Update advances the distance first
 * and then samples both values at the new one, so position and rotation belong to the same point.
 */
#include "engine/path/path_follower.h"

#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/path/path_creator.h"

namespace engine {

Vec3 PathFollower::PositionAtDistance(float distance) const {
  const PathCreator* p = path();
  return p ? p->GetPointAtDistance(distance, endOfPathInstruction) : transform().position();
}

Quat PathFollower::RotationAtDistance(float distance) const {
  const PathCreator* p = path();
  return p ? p->GetRotationAtDistance(distance, endOfPathInstruction) : transform().rotation();
}

void PathFollower::Update() {
  const PathCreator* p = path();
  if (!p || speed == 0) return;
  // At speed 5, a frame of 0.02 s adds 0.1. A negative speed moves back towards the start, still
  // facing forward along the path.
  distanceTravelled += speed * Time::DeltaTime();
  transform().SetPositionAndRotation(p->GetPointAtDistance(distanceTravelled, endOfPathInstruction),
                                     p->GetRotationAtDistance(distanceTravelled, endOfPathInstruction));
}

void PathFollower::Describe() {
  auto& reg = ComponentRegistry::Get();
  reg.RegisterEnum<EndOfPathInstruction>("EndOfPathInstruction", {"Loop", "Reverse", "Stop"});
  reg.Register<PathFollower>("PathFollower")
      .Field("pathCreator", &PathFollower::pathCreator)
      .Field("speed", &PathFollower::speed)
      .Field("distanceTravelled", &PathFollower::distanceTravelled)
      .Field("endOfPathInstruction", &PathFollower::endOfPathInstruction);
}

}  // namespace engine
