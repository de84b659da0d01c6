// engine/path in one screen: a path through control points, queries at a travelled distance,
// a follower and its end-of-path setting, and the road mesh with its collider.
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/path/path.h"
#include "engine/path/path_creator.h"
#include "engine/path/path_follower.h"
#include "engine/path/road_mesh_creator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"

using namespace engine;

int main() {
  App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
  InstallRender(app);
  InstallPhysics(app);
  InstallPath(app);
  app.NewScene("Sample");

  GameObject* plane = CreateObject("PathCreate");
  auto* path = plane->AddComponent<PathCreator>();
  path->points = {{0, 0, 0}, {0, 0, 20}, {6, 1, 40}, {0, 0, 60}};  // local space, smooth through each
  Vec3 p = path->GetPointAtDistance(25);
  Vec3 f = path->GetRotationAtDistance(25) * Vec3(0, 0, 1);  // forward along the path, up from its normal
  LogInfoF("length {:.2f}; at 25: ({:.2f}, {:.2f}, {:.2f}) heading ({:.2f}, {:.2f}, {:.2f})", path->length(), p.x, p.y,
           p.z, f.x, f.y, f.z);

  auto* road = plane->AddComponent<RoadMeshCreator>();
  road->roadWidth = 4;
  road->BuildMesh();        // MeshFilter + MeshRenderer with the road
  road->AddMeshCollider();  // and a MeshCollider of the same mesh
  LogInfoF("road: {} vertices, {} triangles, collider has it: {}", road->mesh()->positions.size(),
           road->mesh()->TriangleCount(), plane->GetComponent<MeshCollider>()->mesh == road->mesh());

  auto* runner = CreateObject("Runner")->AddComponent<PathFollower>();
  runner->SetPath(path);
  runner->distanceTravelled = 10;
  runner->speed = 30;
  runner->endOfPathInstruction = EndOfPathInstruction::Reverse;
  app.Run(180);  // 3 s: 10 + 90 units on a path of about 62 → on the way back
  Vec3 r = runner->transform().position();
  LogInfoF("runner travelled {:.1f}, now at z = {:.2f}", runner->distanceTravelled, r.z);
  return 0;
}
