#pragma once
// The result view over the play screen: a retry button that replays the same level.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
}

namespace game {

class ResultUI : public engine::Component {
 public:
  static void Describe();
  engine::Ref<engine::Button> retryButton;
  engine::Ref<engine::Button> continueButton;

  void ShowResult();  // activates the view's own object
  // Tap sound, then the same level again.
  void Retry();
};

}  // namespace game
