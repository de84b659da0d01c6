#include "game/register_types.h"

#include "game/interface/audio_manager.h"
#include "game/interface/bullet_char_panel.h"
#include "game/interface/button_switch.h"
#include "game/interface/component_call.h"
#include "game/interface/gm_panel.h"
#include "game/interface/safe_area.h"
#include "game/interface/settings_ui.h"
#include "game/interface/toast.h"
#include "game/interface/ui_animation.h"

namespace game {

// Registers the component types of game/interface; one line per type, added with the type.
void RegisterInterfaceTypes() {
  RegisterUiAnimationTypes();
  RegisterToastTypes();
  RegisterSettingsTypes();
  RegisterButtonSwitchTypes();
  RegisterGmTypes();
  RegisterEmojiTypes();
  RegisterSafeAreaTypes();
  RegisterComponentCallTypes();
  RegisterSoundPlayerTypes();
}

}  // namespace game
