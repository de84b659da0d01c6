#include "game/register_types.h"

#include "game/interface/ui_animation.h"

namespace game {

// Registers the component types of game/interface; one line per type, added with the type.
void RegisterInterfaceTypes() {
  RegisterUiAnimationTypes();
}

}  // namespace game
