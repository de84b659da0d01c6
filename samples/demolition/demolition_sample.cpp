// engine/demolition in one screen: slicing a mesh by hand, then a fruit broken by a blade sweep,
// by a call, and pieces that break again, with the process-wide listener counting cuts.
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/demolition/demolishable.h"
#include "engine/demolition/demolition.h"
#include "engine/demolition/slicer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;

int main() {
  // The geometry alone: two closed pieces whose volumes add up.
  MeshPtr cube = primitives::Cube();
  SliceWorkspace workspace;
  SlicePieces halves;
  if (SliceMesh(*cube, {Vec3(0.2f, 0, 0), Vec3(1, 0.3f, 0)}, halves, workspace) == SliceResult::Sliced)
    LogInfoF("cube {:.3f} = {:.3f} + {:.3f}", std::fabs(cube->Volume()), std::fabs(halves.front.Volume()),
             std::fabs(halves.back.Volume()));

  App app(AppConfig{.fixedFrameTime = 0.02f});
  InstallPhysics(app);
  InstallDemolition(app);
  app.NewScene("Sample");
  int cuts = 0;
  // Every cut of this app, for as long as `listening` lives.
  Subscription listening = Demolishable::OnAnyDemolished().Subscribe([&cuts](const DemolitionEvent& e) {
    ++cuts;
    LogInfoF("{} cut at depth {}, juice ({:.1f}, {:.1f}, {:.1f})", e.source->name, e.depth, e.color.r, e.color.g,
             e.color.b);
  });

  GameObject* fruit = CreateObject("Melon");
  fruit->AddComponent<MeshFilter>()->mesh = primitives::Sphere(0.5f, 20, 14);
  auto material = Material::Create();
  material->SetColor(Color(0.2f, 0.8f, 0.2f, 1));
  fruit->AddComponent<MeshRenderer>()->materials = {material};
  fruit->AddComponent<SphereCollider>();
  fruit->AddComponent<Rigidbody>()->useGravity = false;
  auto* demolishable = fruit->AddComponent<Demolishable>();  // defaults: blades cut it, pieces once more
  demolishable->cutColor = Color(1, 0.3f, 0.3f, 1);          // red flesh on the cut faces
  demolishable->pieceSleepDelay = 0.5f;                      // pieces sleep after 0.5 s at rest

  GameObject* player = CreateObject("Player");  // a kinematic body with a marked blade
  player->AddComponent<Rigidbody>()->isKinematic = true;
  player->AddComponent<DemolitionBlade>();  // its plane: the player's local up
  auto* edge = player->AddComponent<BoxCollider>();
  edge->isTrigger = true;
  edge->size = Vec3(3, 0.02f, 0.1f);
  player->transform().SetPosition(Vec3(0, 0.1f, -2));
  for (int f = 0; f < 40; ++f) {
    player->transform().Translate(Vec3(0, 0, 0.1f));
    app.Step();
  }
  // A piece broken by a direct call, once its immunity is over.
  for (Demolishable* piece : FindObjectsOfType<Demolishable>()) {
    auto pieces = piece->Demolish(piece->transform().position(), Vec3(1, 0, 0));
    LogInfoF("{} → {} pieces", piece->gameObject().name, pieces.size());
    break;
  }
  app.Run(10);
  LogInfoF("{} cuts, {} pieces left that can break", cuts, FindObjectsOfType<Demolishable>().size());
  return 0;
}
