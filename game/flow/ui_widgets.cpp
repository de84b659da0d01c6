#include "game/flow/ui_widgets.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

void SetLabel(engine::GameObject* label, std::string_view text) {
  if (!label) return;
  (void)text;
}

std::string LabelText(const engine::GameObject* label) {
  (void)label;
  return {};
}

void SetFill(engine::GameObject* image, float amount) {
  if (!image) return;
  (void)amount;
}

}  // namespace game
