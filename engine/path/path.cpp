#include "engine/path/path.h"

#include "engine/core/registry.h"
#include "engine/path/path_creator.h"
#include "engine/path/path_follower.h"
#include "engine/path/road_mesh_creator.h"

namespace engine {

void InstallPath(App&) {
  auto& reg = ComponentRegistry::Get();
  reg.RegisterEnum<EndOfPathInstruction>("EndOfPathInstruction", {"Loop", "Reverse", "Stop"});
  reg.Register<PathCreator>("PathCreator")
      .Field("points", &PathCreator::points, &PathCreator::PointsProblem)
      .Field("closed", &PathCreator::closed)
      .Field("spacing", &PathCreator::spacing);
  reg.Register<PathFollower>("PathFollower")
      .Field("pathCreator", &PathFollower::pathCreator)
      .Field("speed", &PathFollower::speed)
      .Field("distanceTravelled", &PathFollower::distanceTravelled)
      .Field("endOfPathInstruction", &PathFollower::endOfPathInstruction);
  reg.Register<RoadMeshCreator>("RoadMeshCreator")
      .Field("roadWidth", &RoadMeshCreator::roadWidth)
      .Field("thickness", &RoadMeshCreator::thickness)
      .Field("textureTiling", &RoadMeshCreator::textureTiling)
      .Field("segmentLength", &RoadMeshCreator::segmentLength)
      .Field("material", &RoadMeshCreator::material)
      .Method("BuildMesh", &RoadMeshCreator::BuildMesh)
      .Method("AddMeshCollider", &RoadMeshCreator::AddMeshCollider);
}

}  // namespace engine
