#pragma once
// Internal to the UI module: the system InstallUI adds. Public for tests that want to run the
// pointer or drawing pass on their own; game code never needs it.
#include <map>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Component;
class GameObject;
class InputState;
class OverlayList;

class UiSystem final : public System {
 public:
  explicit UiSystem(InputState& input) : input_(input) {}
  // Clears the overlay: its quads point at textures of the app going away.
  ~UiSystem() override;
  int Priority() const override { return 1000; }  // after every other late hook: layouts are final
  void OnFrameStart() override;
  void OnLateUpdateDone() override;

  // Turns the frame's applied input events into pointer events.
  void DispatchPointers();
  // Lays out every root canvas and appends every drawn quad to `overlay`.
  static void Draw(OverlayList& overlay);

 private:
  struct Pointer {
    bool down = false;
    Vec2 position{0};
    Vec2 pressPosition{0};
    Ref<GameObject> pressed;      // received down (or would receive the click)
    Ref<GameObject> clickTarget;  // the click handler's object found at the press
    Ref<GameObject> dragTarget;   // the drag handler's object found at the press
    bool dragging = false;
    bool eligibleForClick = false;
  };
  void Press(int id, Vec2 position);
  void Move(int id, Vec2 position);
  void Release(int id, Vec2 position, bool cancelled);
  PointerEventData EventFor(int id, const Pointer& p, Vec2 delta) const;

  InputState& input_;
  std::map<int, Pointer> pointers_;
};

}  // namespace engine
