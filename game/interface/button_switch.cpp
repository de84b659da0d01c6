#include "game/interface/button_switch.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace game {

namespace {

std::vector<ButtonClickChangeImage*> ActivePictures(engine::Button& button) {
  std::vector<ButtonClickChangeImage*> out;
  for (ButtonClickChangeImage* c : button.gameObject().GetComponentsInChildren<ButtonClickChangeImage>(false))
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

}  // namespace

void ButtonSwitch::Start() { UpdataButtons(); }

void ButtonSwitch::UpdataButtons() {
  for (const engine::Ref<engine::Button>& ref : buttons) {
    engine::Button* b = ref.get();
    if (!b) continue;
    // Both ends by reference: a button may outlive its group (or the other way round).
    engine::Ref<engine::Button> target = b;
    engine::Ref<ButtonSwitch> self = this;
    b->onClick.AddListener([self, target] {
      ButtonSwitch* group = self.get();
      engine::Button* clicked = target.get();
      if (group && clicked) group->ClickButton(clicked);
    });
  }
}

void ButtonSwitch::ClickButton(engine::Button* button) {
  if (!button) return;
  const std::vector<ButtonClickChangeImage*> chosen = ActivePictures(*button);
  for (const engine::Ref<engine::Button>& ref : buttons) {
    engine::Button* other = ref.get();
    if (!other) break;
    for (ButtonClickChangeImage* c : ActivePictures(*other))
      if (std::find(chosen.begin(), chosen.end(), c) == chosen.end()) c->ButtonUp();
  }
  for (ButtonClickChangeImage* c : chosen) c->ButtonDown();
}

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
  i->SetSprite(i->sprite == initialImageSprite ? clickImageSprite : initialImageSprite);
}

void ButtonClickChangeImage::MoveToFront() { transform().SetSiblingIndex(1); }

void ButtonClickChangeImage::MoveToBack() { transform().SetAsLastSibling(); }

void ButtonSwitch::Describe() {
  engine::ComponentRegistry::Get().Register<ButtonSwitch>("ButtonSwitch").Field("buttons", &ButtonSwitch::buttons);
}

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
