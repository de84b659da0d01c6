#pragma once
// Mask: clips everything drawn below it to its own rectangle (an axis-aligned screen rectangle;
// rotated masks clip to their bounds) and keeps pointer events from reaching elements outside it.
// Nested masks clip to their intersection. The object's own Image (if any) still draws unless
// showMaskGraphic is false. Scroll views put one on their viewport.
//
// In scene files: "Mask" {"showMaskGraphic"}.
#include "engine/core/component.h"

namespace engine {

class Mask final : public Component {
 public:
  static void Describe();  // its listing in the component registry
  bool showMaskGraphic = true;
};

}  // namespace engine
