#pragma once
// ButtonSound: the interface sounds for buttons whose own operation plays none (start, close,
// page links, the testing panel's controls, the failure view's retry). Bound as the first call of
// the button's authored onClick, so the sound comes with the tap whatever the button then does,
// including a scene reload (the sound player survives it):
//
//   {"type": "ButtonSound"}, {"type": "Button", "onClick": [
//       {"target": "Panel/Close", "component": "ButtonSound", "method": "Tap"}, …]}
//
// Buttons whose operation already taps (next level, settings, shop, retry on the result view, the
// toast and coin tests) must not carry it, or the tap would sound twice; the settings switches
// stay silent by design. "Tab" is for tab groups. Both go through the sound player, so they honour
// "Audio" and are skipped without one.
#include "engine/core/component.h"

namespace game {

class ButtonSound : public engine::Component {
 public:
  static void Describe();
  void Tap();
  void Tab();
};

}  // namespace game
