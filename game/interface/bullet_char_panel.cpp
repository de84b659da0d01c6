/*
 * Shows a random sprite from the happy or the sad list on a fresh copy of the template object.
 * ShowEmoji checks its inputs before it touches the old copy, so a failed call leaves the emoji on
 * screen as it was. The emoji reference links one call to the next.
 */
#include "game/interface/bullet_char_panel.h"

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"

namespace game {

void BulletCharPanel::ShowEmoji(bool isHappy) {
  const std::vector<engine::SpritePtr>& pool = isHappy ? happySprite : badSprite;
  engine::GameObject* original = emojiImage.get();
  if (pool.empty() || !original) {
    engine::LogErrorF("BulletCharPanel::ShowEmoji: needs an emojiImage template and at least one {} sprite",
                      isHappy ? "happy" : "sad");
    return;
  }
  // The check above has ruled out an empty pool, so the range handed to Random is never empty;
  // three sprites give Range(0, 3).
  const engine::SpritePtr& picked = pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
  if (engine::GameObject* shown = emoji.get()) {
    // Destruction waits for the end of the frame; hidden now so two calls in one frame show one.
    shown->SetActive(false);
    engine::Destroy(shown);
  }
  engine::GameObject* copy = engine::Instantiate(*original, original->transform().parent());
  emoji = copy;
  if (auto* image = copy->GetComponent<engine::Image>()) {
    image->SetSprite(picked);
    image->SetNativeSize();
  }
  // The template is inactive, so its copy is switched on here, after the sprite and size are set.
  copy->SetActive(true);
}

void BulletCharPanel::Describe() {
  engine::ComponentRegistry::Get()
      .Register<BulletCharPanel>("BulletCharPanel")
      .Ignore("panel")
      .Field("emojiImage", &BulletCharPanel::emojiImage)
      .Field("happySprite", &BulletCharPanel::happySprite)
      .Field("badSprite", &BulletCharPanel::badSprite)
      .Field("emoji", &BulletCharPanel::emoji)
      .Method("ShowEmoji", &BulletCharPanel::ShowEmoji)
      .Method("ShowHappy", &BulletCharPanel::ShowHappy)
      .Method("ShowSad", &BulletCharPanel::ShowSad);
}

}  // namespace game
