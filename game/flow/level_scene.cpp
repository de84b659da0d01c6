/*
 * Turns a level's configuration into live objects under the scene's plane and tells the rest of
 * the app, through the shared session, which level and finale are current. Creation publishes
 * whatever the scene fields already hold; a later build replaces the level reference, fills the
 * obstacle places, looks up the finale, publishes again and sets the sky. Obstacles must follow
 * the level copy, since their places are found inside it. Missing pieces are logged, and only a
 * missing template or plane stops the whole build.
 */
#include "game/flow/level_scene.h"

#include <fmt/format.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/registry.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/game_data.h"
#include "game/common/play_session.h"
#include "game/common/run_record.h"
#include "game/world/end.h"

namespace game {

int CycleIndex(int value, int n) {
  // With n = 3, values 1, 2, 3, 4 give 0, 1, 2, 0. For 0 the C++ remainder is -1, which the next
  // line lifts to 2.
  const int r = (value - 1) % n;
  return r < 0 ? r + n : r;
}

void GameSceneManager::Awake() {
  if (engine::GameObject* model = testSceneModel.get()) engine::Destroy(model);
  PublishLevel();
}

void GameSceneManager::PublishLevel() {
  Session().builtLevel = path.get();
  Session().finale = end ? &end->gameObject() : nullptr;
}

void GameSceneManager::InitSceneModel(const LevelData& levelData, int curLevel) {
  const std::string resource = fmt::format("Level/Level_{}", levelData.mapId);
  engine::TemplatePtr templ = engine::App::Current().resources().Load<engine::Template>(resource);
  if (!templ || !templ->root) {
    // Missing or unreadable (the line above says which); the level is not built.
    engine::LogErrorF(
        "GameSceneManager: no level template {} (game_data's mapId {} for level {}); the level is not built", resource,
        levelData.mapId, curLevel);
    return;
  }
  if (!plane) {
    engine::LogError("GameSceneManager: plane is not assigned; the level has nowhere to go");
    return;
  }
  engine::GameObject* level = engine::Instantiate(templ, &plane->transform());
  path = level;
  // Published before the obstacles are copied, so the session already names the new level while
  // they are created; the finale follows below.
  Session().builtLevel = path.get();
  FillObstacles(curLevel);
  // Counts copies made, not places: five places without templates record 0.
  if (RunRecord::HasCurrent()) RunRecord::Current().obstaclesTotal = static_cast<int>(placed_.size());

  engine::Transform* endObject = level->transform().Find("End");
  End* finale = endObject ? endObject->gameObject().GetComponent<End>() : nullptr;
  if (!finale)
    engine::LogErrorF("GameSceneManager: {} has no child \"End\" with an End component; the level cannot finish",
                      resource);
  end = finale;
  PublishLevel();
  ApplySky(curLevel);
}

void GameSceneManager::FillObstacles(int curLevel) {
  // Cleared before the early returns, so a level that gets no obstacles does not report the
  // previous level's.
  placed_.clear();
  engine::Transform* places = path ? path->transform().Find("Obstacle") : nullptr;
  if (!places) {
    engine::LogErrorF("GameSceneManager: the level object \"{}\" has no child \"Obstacle\"", path ? path->name : "?");
    return;
  }
  // A level without places is valid and passes silently, even when no templates are assigned.
  if (places->childCount() == 0) return;
  if (obstacles.empty()) {
    engine::LogError("GameSceneManager: no obstacle templates (field \"obstacles\"); the places stay empty");
    return;
  }
  // One template serves the whole level: level 5 with three templates takes index 1. The empty
  // check above also keeps the divisor from being zero.
  const engine::TemplatePtr& templ =
      obstacles[static_cast<size_t>(CycleIndex(curLevel, static_cast<int>(obstacles.size())))];
  // The places are walked by index: copying under a place adds a child to it, not to the list.
  const int count = places->childCount();
  for (int i = 0; i < count; ++i)
    if (engine::GameObject* copy = engine::Instantiate(templ, places->GetChild(i))) placed_.push_back(copy);
}

void GameSceneManager::ApplySky(int curLevel) {
  if (!skyBox) {
    engine::LogError("GameSceneManager: skyBox is not assigned; the sky keeps its material");
    return;
  }
  if (skys.empty()) {
    engine::LogError("GameSceneManager: no sky materials (field \"skys\"); the sky keeps its material");
    return;
  }
  skyBox->SetSharedMaterial(skys[static_cast<size_t>(CycleIndex(curLevel, static_cast<int>(skys.size())))]);
}

void GameSceneManager::Describe() {
  engine::ComponentRegistry::Get()
      .Register<GameSceneManager>("GameSceneManager")
      .Field("plane", &GameSceneManager::plane)
      .Field("testSceneModel", &GameSceneManager::testSceneModel)
      .Ignore("demolitionRigid")
      .Field("path", &GameSceneManager::path)
      .Field("obstacles", &GameSceneManager::obstacles)
      .Field("skyBox", &GameSceneManager::skyBox)
      .Field("skys", &GameSceneManager::skys)
      .Field("end", &GameSceneManager::end);
}

}  // namespace game
