/*
 * Switches one image between two authored sprites. Start looks the image up and the sprite
 * operations work through that reference, while the sibling moves need only the transform. No
 * pressed flag is kept: ButtonClick reads the state from the sprite on show.
 */
#include "game/interface/button_click_change_image.h"

#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace game {

void ButtonClickChangeImage::Start() { image = GetComponent<engine::Image>(); }

void ButtonClickChangeImage::ButtonDown() {
  if (engine::Image* i = image.get()) i->SetSprite(clickImageSprite);
}

void ButtonClickChangeImage::ButtonUp() {
  if (engine::Image* i = image.get()) i->SetSprite(initialImageSprite);
}

void ButtonClickChangeImage::ButtonClick() {
  engine::Image* i = image.get();
  if (!i) return;
  // Only the normal sprite leads to the pressed one; any other sprite, even one set from
  // elsewhere, goes back to normal. Two clicks from normal therefore end at normal.
  i->SetSprite(i->sprite == initialImageSprite ? clickImageSprite : initialImageSprite);
}

void ButtonClickChangeImage::MoveToFront() { transform().SetSiblingIndex(1); }

void ButtonClickChangeImage::MoveToBack() { transform().SetAsLastSibling(); }

void ButtonClickChangeImage::Describe() {
  engine::ComponentRegistry::Get()
      .Register<ButtonClickChangeImage>("ButtonClickChangeImage")
      .Field("initialImageSprite", &ButtonClickChangeImage::initialImageSprite)
      .Field("clickImageSprite", &ButtonClickChangeImage::clickImageSprite)
      .Method("ButtonDown", &ButtonClickChangeImage::ButtonDown)
      .Method("ButtonUp", &ButtonClickChangeImage::ButtonUp)
      .Method("ButtonClick", &ButtonClickChangeImage::ButtonClick)
      .Method("MoveToFront", &ButtonClickChangeImage::MoveToFront)
      .Method("MoveToBack", &ButtonClickChangeImage::MoveToBack);
}

}  // namespace game
