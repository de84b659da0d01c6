#pragma once
// Builds the current level inside the play scene: copies the level template "Level/Level_<mapId>"
// under `plane`, fills every obstacle place (the children of its child "Obstacle") with a copy of
// the obstacle template of the level number, finds its finale ("End") and gives the sky the
// material of the level number. Obstacles and skies cycle by level number, not by map, so two
// levels on one map can differ.
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/resources.h"
#include "engine/render/material.h"
#include "game/common/single_instance.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

namespace game {

class End;
struct LevelData;

class GameSceneManager : public SingleInstance<GameSceneManager> {
 public:
  static void Describe();
  engine::Ref<engine::GameObject> plane;           // parent of the level object
  engine::Ref<engine::GameObject> testSceneModel;  // an editing leftover; destroyed at creation
  engine::Ref<engine::GameObject> path;            // the level object, set by InitSceneModel
  std::vector<engine::TemplatePtr> obstacles;      // obstacle templates by resource path
  engine::Ref<engine::MeshRenderer> skyBox;
  std::vector<engine::MaterialPtr> skys;  // by resource path ("Material/Sky_1")
  engine::Ref<End> end;                   // the level's finale, set by InitSceneModel

  void Awake() override;
  // Builds level number `curLevel` (1 and up) from its configuration; the game manager has begun
  // the level's report entry, which gets the number of obstacles placed.
  void InitSceneModel(const LevelData& levelData, int curLevel);

  // The obstacle copies made by the last InitSceneModel, in place order.
  const std::vector<engine::Ref<engine::GameObject>>& placed() const { return placed_; }

 private:
  // The built level and its finale into the app's PlaySession.
  void PublishLevel();
  void FillObstacles(int curLevel);
  void ApplySky(int curLevel);
  std::vector<engine::Ref<engine::GameObject>> placed_;
};

// (value − 1) mod n in 0 … n − 1 for any value, so a level number of 0 or below still picks a
// template instead of indexing before the list. n must be positive.
int CycleIndex(int value, int n);

}  // namespace game
