#pragma once
// ButtonSwitch makes its listed buttons one group of tabs: clicking one puts its pictures
// (every active ButtonClickChangeImage on it and below it) down and every other tab's up. The group
// keeps no selected index; callers that need one keep their own. Listeners are bound once at start,
// so buttons added to the list later are not bound. A destroyed button in the list ends the walk
// that puts the others up.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class ButtonSwitch : public engine::Component {
 public:
  static void Describe();
  std::vector<engine::Ref<engine::Button>> buttons;

  void UpdataButtons();
  void ClickButton(engine::Button* button);

  void Start() override;
};

}  // namespace game
