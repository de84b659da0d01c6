#pragma once
// SafeArea_All: keeps an interface rectangle clear of the screen's unsafe top strip (a notch or a
// status bar), once, when it is created. The rectangle is expected to stretch over its parent; it
// then fills the parent less a top strip, and the object "Safe_Image" directly under the root of the
// hierarchy (expected to be anchored along the top edge) grows by the strip, to cover it.
//
// The whole unsafe height is taken off the top, wherever the system reports it; the fit is not
// redone when the screen changes. The strip is measured in screen pixels (`safeAreaHeight`) and
// applied in canvas units, so it covers exactly those pixels on a scaled canvas too.
#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace game {

class SafeArea_All : public engine::Component {
 public:
  static void Describe();
  engine::Rect safeArea;     // the system's safe area at creation, in screen pixels
  float safeAreaHeight = 0;  // the unsafe strip (screen height − safe height), in screen pixels

  void Awake() override;

  // The unsafe strip of a screen `screenHeight` pixels high whose safe area is `safeHeight` high.
  static float Strip(float screenHeight, float safeHeight);
};

}  // namespace game
