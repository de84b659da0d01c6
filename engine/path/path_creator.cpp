/*
 * Answers world-space questions about a curve held in the object's local space. Each query goes
 * through path(), which resamples the curve if the authored inputs differ from the copies taken at
 * the last build, then carries the result through the object's transform. Moving the object
 * therefore needs no rebuild.
 */
#include "engine/path/path_creator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"

namespace engine {

const VertexPath& PathCreator::path() const {
  // Comparing a few dozen points per query is cheaper than anyone remembering to mark the path
  // dirty after editing it.
  if (version_ > 0 && builtPoints_ == points && builtClosed_ == closed && builtSpacing_ == spacing) return path_;
  if (points.size() < 2)
    LogErrorF("PathCreator on \"{}\" has {} point(s); a path needs at least 2, so it has length 0", gameObject().name,
              points.size());
  // Assigning over path_ keeps the returned reference on the same object, but references to
  // individual samples taken earlier may not survive a rebuild.
  path_ = VertexPath(points, closed, spacing);
  builtPoints_ = points;
  builtClosed_ = closed;
  builtSpacing_ = spacing;
  ++version_;
  return path_;
}

Vec3 PathCreator::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
  return transform().TransformPoint(path().PointAtDistance(distance, end));
}

Vec3 PathCreator::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
  // Scale stretches the unit tangent, so it is normalised again; a scale of zero leaves no length
  // to divide by, and +Z stands in.
  Vec3 d = transform().TransformVector(path().DirectionAtDistance(distance, end));
  float len = glm::length(d);
  return len > 0 ? d / len : Vec3(0, 0, 1);
}

Vec3 PathCreator::GetNormalAtDistance(float distance, EndOfPathInstruction end) const {
  Vec3 n = transform().TransformVector(path().NormalAtDistance(distance, end));
  float len = glm::length(n);
  return len > 0 ? n / len : Vec3(0, 1, 0);
}

Quat PathCreator::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
  return LookRotation(GetDirectionAtDistance(distance, end), GetNormalAtDistance(distance, end));
}

float PathCreator::GetClosestDistanceAlongPath(const Vec3& worldPoint) const {
  return path().ClosestDistance(transform().InverseTransformPoint(worldPoint));
}

void PathCreator::Describe() {
  ComponentRegistry::Get()
      .Register<PathCreator>("PathCreator")
      .Field("points", &PathCreator::points)
      .Field("closed", &PathCreator::closed)
      .Field("spacing", &PathCreator::spacing);
}

}  // namespace engine
