#pragma once
// The play screen's reach into the interface widgets of an object: the text of a label and the
// fill of an image. Screens refer to their labels and images by object, so these are the only
// places that know the widget types.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// Sets the text of the label on `label` (nothing for an empty object; a log line when it has no label).
void SetLabel(engine::GameObject* label, std::string_view text);
// The text of the label on `label`; empty when there is none.
std::string LabelText(const engine::GameObject* label);
// Sets the fill amount (0 … 1) of the image on `image`.
void SetFill(engine::GameObject* image, float amount);

}  // namespace game
