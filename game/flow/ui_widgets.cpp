/*
 * Finds the text or image component on a given object and reads or writes it, so callers handle
 * plain objects only.
 */
#include "game/flow/ui_widgets.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// A null object is ignored silently, while an object without a Text is logged by name.
void SetLabel(engine::GameObject* label, std::string_view text) {
  if (!label) return;
  if (engine::Text* t = label->GetComponent<engine::Text>())
    t->SetText(text);
  else
    engine::LogErrorF("\"{}\" has no Text to show \"{}\"", label->name, std::string(text));
}

// An empty result can also mean a label whose text is empty.
std::string LabelText(const engine::GameObject* label) {
  const engine::Text* t = label ? label->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : std::string();
}

void SetFill(engine::GameObject* image, float amount) {
  if (!image) return;
  if (engine::Image* i = image->GetComponent<engine::Image>())
    i->SetFillAmount(amount);
  else
    engine::LogErrorF("\"{}\" has no Image to fill", image->name);
}

}  // namespace game
