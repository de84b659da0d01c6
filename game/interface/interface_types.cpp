/*
 * Hands this folder's component types to the engine's registry by calling each class's static
 * Describe in turn. No field or method is listed here, so a change to a component's listing
 * belongs in that class's own .cpp.
 */
#include "game/interface/interface_types.h"
#include "engine/core/registry.h"
#include "game/interface/audio_manager.h"
#include "game/interface/bullet_char_panel.h"
#include "game/interface/button_click_change_image.h"
#include "game/interface/button_sound.h"
#include "game/interface/button_switch.h"
#include "game/interface/component_call.h"
#include "game/interface/cut_counter.h"
#include "game/interface/gain_pop.h"
#include "game/interface/gm_panel.h"
#include "game/interface/safe_area.h"
#include "game/interface/settings_ui.h"
#include "game/interface/switch_track.h"
#include "game/interface/toast.h"
#include "game/interface/ui_animation.h"

namespace game {

// The component types of game/interface; each listing sits in its class's .cpp.
void RegisterInterfaceTypes() {
  // A new component in this folder needs its own line in this run of calls, since nothing here
  // discovers types by itself.
  UIAnimation::Describe();
  Toast::Describe();
  SettingsUI::Describe();
  SwitchTrack::Describe();
  ButtonSwitch::Describe();
  ButtonClickChangeImage::Describe();
  GM::Describe();
  BulletCharPanel::Describe();
  SafeArea_All::Describe();
  ComponentCall::Describe();
  ButtonSound::Describe();
  AudioManager::Describe();
  CutCounter::Describe();
  GainPop::Describe();
}

}  // namespace game
