/*
 * Runs the settings panel: flags are loaded once, inverted by a tap, stored at once and then shown
 * by a sprite and a slide. Start connects the buttons to the handlers, but Show or a switch method
 * may be called earlier, so each of them loads the flags first if that has not happened. Sound and
 * haptics go to the preference store from here, while analytics goes through its delivery. The
 * slides are routines that lock their button until the movement is over.
 */
#include "game/interface/settings_ui.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/platform/url.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/common/constants.h"
#include "game/interface/analytics_delivery.h"
#include "game/interface/game_settings.h"

namespace game {

// With 0.1 s left towards on, the factor is 1 - 0.1 * 5 = 0.5 and x is 110 + (4 - 110) * 0.5 = 57.
engine::Vec2 SwitchSlide::PositionAt(bool on, float remaining) {
  const float from = on ? kOffX : kOnX;
  const float to = on ? kOnX : kOffX;
  // The last step of a slide usually passes zero: remaining -0.04 would give a factor of 1.2, and
  // the clamp makes the switch land exactly on its end position.
  const float factor = std::clamp(1 - remaining * kRate, 0.0f, 1.0f);
  return {from + (to - from) * factor, 0};
}

namespace {

void Store(std::string_view key, bool on) {
  engine::Prefs::SetInt(key, on ? 1 : 0);
  // Settings change rarely and must survive a crash right after the tap.
  engine::Prefs::Save();
}

// The word in `what` only serves the log line; an empty address opens nothing.
void Open(const std::string& url, const char* what) {
  if (url.empty()) {
    engine::LogErrorF("SettingsUI: no {} address; check \"site\" in assets/settings.json", what);
    return;
  }
  engine::OpenUrl(url);
}

}  // namespace

// Callers test read_ before coming here, so the flags hold the stored values before they are first
// shown or inverted.
void SettingsUI::ReadStored() {
  audioOn = engine::Prefs::GetInt(G::AUDIO, 1) == 1;
  hapticsOn = engine::Prefs::GetInt(G::HAPTICS, 1) == 1;
  analyticsOn = AnalyticsDelivery::Enabled();
  read_ = true;
}

void SettingsUI::Start() {
  if (!read_) ReadStored();
  // The listeners hold the panel by reference: a button may outlive it.
  engine::Ref<SettingsUI> self = this;
  // The listener copies `self` and the handler, so it stays valid after Start returns, and a click
  // after the panel is destroyed does nothing. An unassigned button is skipped.
  auto bind = [&self](const engine::Ref<engine::Button>& button, void (SettingsUI::*handler)()) {
    if (engine::Button* b = button.get())
      b->onClick.AddListener([self, handler] {
        if (SettingsUI* s = self.get()) (s->*handler)();
      });
  };
  bind(audioSwitch, &SettingsUI::SwitchAudio);
  bind(hapticsSwitch, &SettingsUI::SwitchHaptics);
  bind(analyticsSwitch, &SettingsUI::SwitchAnalytics);
  bind(privacyPolicy, &SettingsUI::PrivacyPolicyClick);
  bind(userTerms, &SettingsUI::UserTermsClick);
}

void SettingsUI::Show() {
  // Activation comes first because InitSettingUI starts slides only while this component's own
  // object is active, which may depend on the panel.
  if (engine::GameObject* p = panel.get()) p->SetActive(true);
  // Opened before this component's first frame (a tap in the frame the scene loaded): the stored
  // values are read now instead of showing both switches off.
  if (!read_) ReadStored();
  InitSettingUI();
}

bool SettingsUI::IsShown() const {
  const engine::GameObject* p = panel.get();
  // A panel that is switched on under an inactive parent counts as not shown.
  return p && p->activeInHierarchy();
}

void SettingsUI::Hide() {
  if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

void SettingsUI::ShowState(engine::Button* button, bool on) {
  if (!button) return;
  if (auto* image = button->GetComponent<engine::Image>()) image->SetSprite(on ? siwtchON : siwtchOFF);
}

// Sets the sprites at once, then slides each switch in from the opposite end, even when its
// setting has not changed.
void SettingsUI::InitSettingUI() {
  ShowState(audioSwitch.get(), audioOn);
  ShowState(hapticsSwitch.get(), hapticsOn);
  ShowState(analyticsSwitch.get(), analyticsOn);
  // An inactive object still gets its sprites, but no slides.
  if (!gameObject().activeInHierarchy()) return;
  StartRoutine(SwitchButtonMove(audioSwitch, audioOn));
  StartRoutine(SwitchButtonMove(hapticsSwitch, hapticsOn));
  StartRoutine(SwitchButtonMove(analyticsSwitch, analyticsOn));
}

void SettingsUI::SwitchAudio() {
  if (!read_) ReadStored();  // switched from the scene before the first frame: invert the stored value
  audioOn = !audioOn;
  // Written after the inversion, so the store receives the new value.
  Store(G::AUDIO, audioOn);
  ShowState(audioSwitch.get(), audioOn);
  StartRoutine(SwitchButtonMove(audioSwitch, audioOn));
}

void SettingsUI::SwitchHaptics() {
  if (!read_) ReadStored();
  hapticsOn = !hapticsOn;
  Store(G::HAPTICS, hapticsOn);
  ShowState(hapticsSwitch.get(), hapticsOn);
  StartRoutine(SwitchButtonMove(hapticsSwitch, hapticsOn));
}

void SettingsUI::SwitchAnalytics() {
  if (!read_) ReadStored();
  analyticsOn = !analyticsOn;
  AnalyticsDelivery::SetEnabled(analyticsOn);  // stored and saved by the delivery
  ShowState(analyticsSwitch.get(), analyticsOn);
  StartRoutine(SwitchButtonMove(analyticsSwitch, analyticsOn));
}

void SettingsUI::PrivacyPolicyClick() { Open(GameSettings::Load().PrivacyPolicyUrl(), "privacy-policy"); }

void SettingsUI::UserTermsClick() { Open(GameSettings::Load().UserTermsUrl(), "terms-of-use"); }

// The handle is taken by value and resolved again each frame, because the button can be destroyed
// between two frames.
engine::Routine SettingsUI::SwitchButtonMove(engine::Ref<engine::Button> button, bool on) {
  if (!button) co_return;
  button->SetInteractable(false);
  float remaining = SwitchSlide::kSeconds;
  while (true) {
    engine::Button* b = button.get();
    if (!b) co_return;  // destroyed mid-slide
    // Tested before the time is reduced, so the end position is written first and clicks return
    // one frame later. With 0.06 s frames, remaining runs 0.14, 0.08, 0.02, -0.04: four moves,
    // then the fifth pass unlocks the button.
    if (remaining <= 0) {
      b->SetInteractable(true);
      co_return;
    }
    remaining -= engine::Time::UnscaledDeltaTime();
    if (auto* rt = b->GetComponent<engine::RectTransform>())
      rt->SetAnchoredPosition(SwitchSlide::PositionAt(on, remaining));
    co_await engine::NextFrame();
  }
}

// The strings are the names under which the members are registered, so the spelling of siwtchON
// and siwtchOFF is part of the listing. The on/off flags are absent because ReadStored fills them.
void SettingsUI::Describe() {
  engine::ComponentRegistry::Get()
      .Register<SettingsUI>("SettingsUI")
      .Field("panel", &SettingsUI::panel)
      .Field("audioSwitch", &SettingsUI::audioSwitch)
      .Field("hapticsSwitch", &SettingsUI::hapticsSwitch)
      .Field("analyticsSwitch", &SettingsUI::analyticsSwitch)
      .Field("privacyPolicy", &SettingsUI::privacyPolicy)
      .Field("userTerms", &SettingsUI::userTerms)
      .Field("siwtchON", &SettingsUI::siwtchON)
      .Field("siwtchOFF", &SettingsUI::siwtchOFF)
      .Method("Show", &SettingsUI::Show)
      .Method("Hide", &SettingsUI::Hide)
      .Method("SwitchAudio", &SettingsUI::SwitchAudio)
      .Method("SwitchHaptics", &SettingsUI::SwitchHaptics)
      .Method("SwitchAnalytics", &SettingsUI::SwitchAnalytics)
      .Method("PrivacyPolicyClick", &SettingsUI::PrivacyPolicyClick)
      .Method("UserTermsClick", &SettingsUI::UserTermsClick);
}

}  // namespace game
