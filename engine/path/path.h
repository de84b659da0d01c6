#pragma once
// engine/path: smooth paths through authored control points (PathCreator, path_creator.h; the
// maths in vertex_path.h), objects that follow them (PathFollower, path_follower.h) and the road
// mesh built along them with its collider (RoadMeshCreator, road_mesh_creator.h).
//
//   engine::InstallPath(app);
//   auto* road = level->transform().Find("plane/PathCreate");
//   follower->SetPath(road->gameObject().GetComponent<PathCreator>());
//   follower->distanceTravelled = 10;
//   road->gameObject().GetComponent<RoadMeshCreator>()->BuildMesh();
//   Vec3 p = follower->Position();
namespace engine {

class App;

// Registers "PathCreator", "PathFollower", "RoadMeshCreator" and the enum
// "EndOfPathInstruction" (Loop, Reverse, Stop). Idempotent. The road needs the render and physics
// modules installed for its renderer and collider.
void InstallPath(App& app);

}  // namespace engine
