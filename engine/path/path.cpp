// The path module's type list; each listing sits beside its class.
#include "engine/path/path.h"

#include "engine/path/path_creator.h"
#include "engine/path/path_follower.h"
#include "engine/path/road_mesh_creator.h"

namespace engine {

void InstallPath(App&) {
  PathCreator::Describe();
  PathFollower::Describe();
  RoadMeshCreator::Describe();
}

}  // namespace engine
