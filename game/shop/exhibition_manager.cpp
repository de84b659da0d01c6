/*
 * Shows one model at a time on a turntable and keeps it turning. LoadModel checks the turntable
 * and the template before it destroys the old copy, then parents a new one to the turntable.
 * Update turns the turntable, and the model with it, for as long as exhibit is set.
 */
#include "game/shop/exhibition_manager.h"

#include <vector>

#include "engine/core/registry.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "game/common/constants.h"
#include "game/common/lin.h"

namespace game {

void ExhibitionManager::Update() {
  if (!exhibit) return;
  // Scaling by the frame time keeps the speed independent of the frame rate: at 30 degrees per
  // second, a 0.02 s frame adds 0.6 degrees.
  angle += engine::Time::DeltaTime() * rotateSpeed;
  if (engine::GameObject* t = exhibition.get()) t->transform().SetEulerAngles({0, angle, 0});
}

bool ExhibitionManager::LoadModel(const std::string& path) {
  engine::GameObject* table = exhibition.get();
  if (!table) {
    engine::LogErrorF("ExhibitionManager on \"{}\": exhibition is not assigned; {} not shown", gameObject().name, path);
    return false;
  }
  // Loaded before the old model goes, so a missing one leaves the turntable as it was.
  engine::TemplatePtr model = engine::App::Current().resources().Load<engine::Template>(path);
  if (!model) {
    engine::LogErrorF("ExhibitionManager: no model {} in the resources; the turntable keeps its model", path);
    return false;
  }
  if (exhibit) engine::Destroy(exhibit.get());
  table->SetActive(true);
  engine::GameObject* copy = engine::Instantiate(model, &table->transform());
  if (!copy) return false;
  copy->transform().SetPosition({0, 0, 0});
  exhibit = copy;
  shownPath_ = path;
  MoveToExhibitionLayer(*copy);
  engine::LogInfo("ExhibitionManager: " + path + " on the turntable");
  return true;
}

void ExhibitionManager::MoveToExhibitionLayer(engine::GameObject& root) {
  std::vector<engine::Transform*> parts;
  Lin::GetAllChild(parts, root.transform(), false);
  // Each part is tested by itself: skipping one does not skip its children, which still move
  // unless they match a rule too.
  for (engine::Transform* t : parts) {
    engine::GameObject& part = t->gameObject();
    if (part.name == "print") continue;
    if (part.GetComponent<engine::ParticleSystem>()) continue;
    part.layer = Layer::EXHIBITION;
  }
}

// exhibit is not listed, as LoadModel fills it during play; angle is, so an authored value sets
// the starting turn.
void ExhibitionManager::Describe() {
  engine::ComponentRegistry::Get()
      .Register<ExhibitionManager>("ExhibitionManager")
      .Field("exhibition", &ExhibitionManager::exhibition)
      .Field("rotateSpeed", &ExhibitionManager::rotateSpeed)
      .Field("angle", &ExhibitionManager::angle);
}

}  // namespace game
