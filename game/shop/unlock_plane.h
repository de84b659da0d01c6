#pragma once
// The victory view's progress towards the next unlockable item: the item's picture fills from the
// progress before the level to the progress after it over one second, then the plane switches
// from its locked to its unlocked view when the item is reached. It never switches back. Past the
// last item there is nothing to show and the plane stays hidden.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

struct LevelData;

class UnlockPlane : public engine::Component {
 public:
  static void Describe();
  static constexpr float kFillSeconds = 1;

  engine::Ref<engine::GameObject> plane;
  engine::Ref<engine::GameObject> lockUI;
  engine::Ref<engine::GameObject> unlockUI;
  engine::Ref<engine::Image> unlockBgImage;
  engine::Ref<engine::Image> unlockImage;

  // Both pictures become the icon of the next item for the level (levelData.id is the level
  // number); none past the last item.
  void InitUnlockData(const LevelData& levelData);
  void ShowUnlockPlane();
  void HideUnlockPlane();
  // Returns false (and starts nothing) when the level is past the last item.
  bool PlayUnlockAnimation(int level);
  // Sets up, shows and fills for the level just won (its number, which outgrows the level
  // records' ids once the records repeat); hides the plane past the last item.
  void ShowForLevel(int level);

 private:
  void SetPictures(int level);
  engine::Routine Fill(float from, float aim);
};

}  // namespace game
