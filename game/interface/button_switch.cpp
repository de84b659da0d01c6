/*
 * Start gives each live listed button a click listener, and a click leads to ClickButton. That
 * collects the clicked button's active pictures, puts the other tabs' pictures up and then the
 * chosen ones down.
 */
#include "game/interface/button_switch.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "game/interface/button_click_change_image.h"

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

// Earlier listeners are not removed, so a second call would make every click run ClickButton
// twice.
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
    // The clicked button is normally in the list itself, and nested buttons can share pictures.
    // Skipping whatever is in chosen means such a picture is never put up just before it goes
    // down.
    for (ButtonClickChangeImage* c : ActivePictures(*other))
      if (std::find(chosen.begin(), chosen.end(), c) == chosen.end()) c->ButtonUp();
  }
  for (ButtonClickChangeImage* c : chosen) c->ButtonDown();
}

void ButtonSwitch::Describe() {
  engine::ComponentRegistry::Get().Register<ButtonSwitch>("ButtonSwitch").Field("buttons", &ButtonSwitch::buttons);
}

}  // namespace game
