#pragma once
// ButtonClickChangeImage swaps the image on its object between a normal and a pressed sprite, and
// can move its object among its siblings (drawn above or below them). A ButtonSwitch above it
// puts it down and up as its tab is chosen and left.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class ButtonClickChangeImage : public engine::Component {
 public:
  static void Describe();
  engine::Ref<engine::Image> image;  // the image on this object, found at start
  engine::SpritePtr initialImageSprite;
  engine::SpritePtr clickImageSprite;

  // The three sprite operations do nothing until the image is known.
  void ButtonDown();
  void ButtonUp();
  void ButtonClick();  // toggles between the two sprites
  // Sibling position 1 (the second place, behind a background kept first), clamped to the last.
  void MoveToFront();
  void MoveToBack();

  void Start() override;
};

}  // namespace game
