#pragma once
// Pointer events for interface components. A component that wants an event derives from the
// matching handler interface besides Component. The UI system turns each frame's touches and the
// mouse (pointer id kMousePointer) into events, before any component's Start or Update of that
// frame:
//
//   down        to the first handler at or above the topmost raycast target under the pointer;
//   up          to the object that received down, wherever the pointer is released;
//   click       to the object that received down, only when the release is over it (the
//               topmost target under the release has it at or above) and no drag began;
//   begin drag / drag / end drag
//               to the first drag handler at or above the pressed target, once the pointer has
//               moved kDragThreshold pixels from the press; a drag that begins cancels the click
//               (and sends up to the pressed object first, when that is another object).
//
// Handlers run on the main thread one at a time; they may change the tree (changes take effect as
// the engine's rules say: destruction at the end of the frame).
#include "engine/core/math.h"

namespace engine {

class GameObject;

constexpr int kMousePointer = -1;
constexpr float kDragThreshold = 10;  // pixels

struct PointerEventData {
  int pointerId = kMousePointer;  // a finger id, or kMousePointer
  Vec2 position{0};               // screen pixels, origin bottom left
  Vec2 delta{0};                  // since the previous event of this pointer
  Vec2 pressPosition{0};
  GameObject* pressed = nullptr;  // the object that received down
  bool dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  // Called when the press is made, before any movement (a scroll view stops its inertia here).
  virtual void OnInitializePotentialDrag(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
  virtual void OnDrag(const PointerEventData& e) = 0;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
