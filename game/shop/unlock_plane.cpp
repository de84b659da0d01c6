/*
 * Shows how far the player has come towards the next unlockable item. ShowForLevel is the full
 * path: it picks the pictures, shows the plane in its locked view and starts the Fill routine,
 * which then advances frame by frame. UnlockManager supplies both the item and the pair of
 * progress values. Scene references that are not set are skipped.
 */
#include "game/shop/unlock_plane.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/common/game_data.h"
#include "game/shop/unlock_manager.h"

namespace game {

void UnlockPlane::InitUnlockData(const LevelData& levelData) { SetPictures(levelData.id); }

void UnlockPlane::SetPictures(int level) {
  const std::optional<UnlockData> next = UnlockManager::GetUnlockDataFromLevel(level);
  if (!next) return;
  // The icon name brings its own slash: a blade with typeId 3 gives "Sprite/Blade_3".
  const std::string path = "Sprite" + UnlockManager::GetUnlockDataIconName(next->id);
  engine::Resources& res = engine::App::Current().resources();
  if (engine::Image* bgImage = unlockBgImage.get()) bgImage->SetSprite(res.Load<engine::Sprite>(path));
  if (engine::Image* image = unlockImage.get()) image->SetSprite(res.Load<engine::Sprite>(path));
}

void UnlockPlane::ShowUnlockPlane() {
  if (engine::GameObject* p = plane.get()) p->SetActive(true);
}

void UnlockPlane::HideUnlockPlane() {
  if (engine::GameObject* p = plane.get()) p->SetActive(false);
}

bool UnlockPlane::PlayUnlockAnimation(int level) {
  const std::optional<std::array<float, 2>> progress = UnlockManager::GetCurLevelUnlockProgress(level);
  if (!progress) return false;
  StartRoutine(Fill((*progress)[0], (*progress)[1]));
  return true;
}

void UnlockPlane::ShowForLevel(int level) {
  // Past the last item (and with no item at all) there is no picture to fill.
  if (!UnlockManager::GetUnlockDataFromLevel(level)) {
    HideUnlockPlane();
    return;
  }
  SetPictures(level);
  ShowUnlockPlane();
  // Fill only goes from locked to unlocked, so each showing has to start from the locked view
  // here.
  if (engine::GameObject* l = lockUI.get()) l->SetActive(true);
  if (engine::GameObject* u = unlockUI.get()) u->SetActive(false);
  if (!PlayUnlockAnimation(level)) HideUnlockPlane();
}

engine::Routine UnlockPlane::Fill(float from, float aim) {
  float time = kFillSeconds;
  const float timeRatio = 1 / kFillSeconds;
  do {
    time -= engine::Time::DeltaTime();
    // With 0.4 s left, a fill from 0.25 to 0.5 stands at mix(0.25, 0.5, 0.6) = 0.4. The last step
    // can take time below zero; the clamp then makes the fill end on aim.
    if (engine::Image* image = unlockImage.get())
      image->SetFillAmount(glm::mix(from, aim, engine::Clamp01(1 - time * timeRatio)));
    co_await engine::NextFrame();
  } while (time > 0);
  co_await engine::NextFrame();
  // An aim of 1 means this level reaches the item, as when 3 of 3 needed levels are done; 2 of 3
  // keeps the locked view.
  if (aim >= 1) {
    if (engine::GameObject* l = lockUI.get()) l->SetActive(false);
    if (engine::GameObject* u = unlockUI.get()) u->SetActive(true);
  }
}

void UnlockPlane::Describe() {
  engine::ComponentRegistry::Get()
      .Register<UnlockPlane>("UnlockPlane")
      .Field("plane", &UnlockPlane::plane)
      .Field("lockUI", &UnlockPlane::lockUI)
      .Field("unlockUI", &UnlockPlane::unlockUI)
      .Field("unlockBgImage", &UnlockPlane::unlockBgImage)
      .Field("unlockImage", &UnlockPlane::unlockImage)
      .Method("ShowUnlockPlane", &UnlockPlane::ShowUnlockPlane)
      .Method("HideUnlockPlane", &UnlockPlane::HideUnlockPlane);
}

}  // namespace game
