#pragma once
// The settings panel: sound and haptics as sliding on/off switches, stored in the preference store
// under "Audio" and "Haptics" (1 on, 0 off, 1 when absent), the analytics switch (the delivery's
// own setting, analytics_delivery.h: off stops every event and empties the outboxes), and the
// privacy-policy and terms pages opened in the system browser from the game's settings file
// (game_settings.h).
//
// The panel shows a setting as on only when the stored value is exactly 1 and writes only 1 or 0;
// the sound player treats any value but 0 as on, so a stray 2 shows as off here yet still plays.
// The stored values are read once, at the component's start; after that the panel's own flags are
// the truth and are written through on every switch.
//
// A switch is a button whose image shows the on or off sprite and which itself slides: anchored x 4
// when on, 110 when off, over 0.2 s, ignoring clicks while it moves. The slide runs on real time:
// the panel opened during a run holds game time still (see GameManager::ShowSettings).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

struct SwitchSlide {
  static constexpr float kOnX = 4;
  static constexpr float kOffX = 110;
  static constexpr float kSeconds = 0.2f;
  static constexpr float kRate = 1 / kSeconds;

  // The anchored position of a switch sliding towards `on` with `remaining` seconds to go.
  static engine::Vec2 PositionAt(bool on, float remaining);
};

class SettingsUI : public engine::Component {
 public:
  static void Describe();
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Button> audioSwitch;
  engine::Ref<engine::Button> hapticsSwitch;
  engine::Ref<engine::Button> analyticsSwitch;  // optional: a layout without it has no analytics switch
  engine::Ref<engine::Button> privacyPolicy;
  engine::Ref<engine::Button> userTerms;
  engine::SpritePtr siwtchON;
  engine::SpritePtr siwtchOFF;
  // Run-time state: the settings as shown, read from the store at start.
  bool audioOn = false;
  bool hapticsOn = false;
  bool analyticsOn = false;

  void Show();
  // Whether the panel is up (the game manager holds the run still until it is closed).
  bool IsShown() const;
  void Hide();
  void InitSettingUI();
  void SwitchAudio();
  void SwitchHaptics();
  void SwitchAnalytics();
  void PrivacyPolicyClick();
  void UserTermsClick();

  void Start() override;

 private:
  void ReadStored();
  void ShowState(engine::Button* button, bool on);
  engine::Routine SwitchButtonMove(engine::Ref<engine::Button> button, bool on);
  bool read_ = false;
};

}  // namespace game
