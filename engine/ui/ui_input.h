#pragma once
// The interface's view of the pointers: what is under a finger or the mouse, and whether input
// code should leave it to the interface. Answers from the current layout, at any time of the
// frame.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class GameObject;
class Graphic;

class UI {
 public:
  // True when the pointer's current position is over a raycast target of an active canvas (an
  // Image, a Text with raycastTarget, …) that no CanvasGroup makes transparent. `pointerId` is a
  // touch's finger id, or kMousePointer for the mouse. An unknown finger is not over anything.
  static bool IsPointerOverUI(int pointerId = kMousePointer);
  // The same for a screen point.
  static bool IsScreenPointOverUI(Vec2 screen);
  // The topmost raycast target under `screen`, or null.
  static Graphic* RaycastTop(Vec2 screen);
  // Every raycast target under `screen`, topmost first.
  static std::vector<Graphic*> RaycastAll(Vec2 screen);
  // Where a pointer is now (the mouse position for kMousePointer; a finger not down: (−1, −1)).
  static Vec2 PointerPosition(int pointerId);
};

}  // namespace engine
