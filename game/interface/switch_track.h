#pragma once
// The track of a sliding switch as part of the switch: a tap anywhere on the track clicks the
// switch's own button, so the player need not aim at the knob. The track carries a Button bound
// to Tap in its layout; the knob (a child drawn over the track) keeps taking its own taps.
//
// A switch that does not take clicks right now (disabled while it slides, or hidden) ignores the
// track's tap too, so a slide is never doubled.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
}

namespace game {

class SwitchTrack : public engine::Component {
 public:
  // The type\'s fields and methods for scene files.
  static void Describe();

  engine::Ref<engine::Button> knob;  // the switch's button

  void Tap();
};

}  // namespace game
