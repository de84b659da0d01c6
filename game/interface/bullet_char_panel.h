#pragma once
// BulletCharPanel: pops up a random happy or sad emoji on the play screen. Each call replaces the
// emoji shown before at once, so at most one is on screen; what else removes it (an animation on
// the template) is authored.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"

namespace engine {
class GameObject;
}

namespace game {

class BulletCharPanel : public engine::Component {
 public:
  static void Describe();
  engine::Ref<engine::GameObject> emojiImage;  // inactive template with an image; copies are shown
  std::vector<engine::SpritePtr> happySprite;
  std::vector<engine::SpritePtr> badSprite;
  engine::Ref<engine::GameObject> emoji;  // the copy on screen, or none

  void ShowEmoji(bool isHappy);
  // ShowEmoji(true) and ShowEmoji(false) for controls authored in the scene (test buttons).
  void ShowHappy() { ShowEmoji(true); }
  void ShowSad() { ShowEmoji(false); }
};

}  // namespace game
