#include "game/register_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/registry.h"
#include "game/interface/audio_manager.h"
#include "game/interface/bullet_char_panel.h"
#include "game/interface/button_sound.h"
#include "game/interface/button_switch.h"
#include "game/interface/component_call.h"
#include "game/interface/gm_panel.h"
#include "game/interface/safe_area.h"
#include "game/interface/settings_ui.h"
#include "game/interface/switch_track.h"
#include "game/interface/toast.h"
#include "game/interface/ui_animation.h"

namespace game {

// Registers the component types of game/interface; one line per type, added with the type.
void RegisterInterfaceTypes() {
  RegisterUiAnimationTypes();
  RegisterToastTypes();
  RegisterSettingsTypes();
  RegisterSwitchTrackTypes();
  RegisterButtonSwitchTypes();
  RegisterGmTypes();
  RegisterEmojiTypes();
  RegisterSafeAreaTypes();
  RegisterComponentCallTypes();
  RegisterButtonSoundTypes();
  // The sound player: its clips by resource path; its two sources are taken at start-up.
  engine::ComponentRegistry::Get()
      .Register<AudioManager>("AudioManager")
      .Field("tap", &AudioManager::tap)
      .Field("pick", &AudioManager::pick)
      .Field("tab", &AudioManager::tab)
      .Field("ticking", &AudioManager::ticking)
      .Method("Tap", &AudioManager::Tap)
      .Method("Pick", &AudioManager::Pick)
      .Method("Tick", &AudioManager::Tick)
      .Method("PlayBgm", &AudioManager::PlayBgm)
      .Method("PauseBgm", &AudioManager::PauseBgm);
}

}  // namespace game
