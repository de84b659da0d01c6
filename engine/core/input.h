#pragma once
// The input state of one frame: touches and the mouse, filled the same way by the platform's SDL
// events, by tests, by the autopilot and by replays (all through the injection calls). Injected
// events are queued and applied at the start of the next frame, in order.
//
// Positions are pixels with the origin at the bottom left of the screen.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the game can be played with, named by what they do rather than by the key cap: the
// platform maps the keyboard onto them (arrows and A/D steer, Space and Enter confirm, Escape goes
// back).
enum class Key { Left, Right, Confirm, Back };
constexpr int kKeyCount = 4;

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0};
  Vec2 deltaPosition{0};
};

struct InputEvent {
  enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseDown, MouseUp, KeyDown, KeyUp };
  Kind kind = Kind::MouseMove;
  int fingerId = 0;  // the finger of a touch; the Key (as its number) of a key event
  Vec2 position{0};
};

class InputState {
 public:
  // Injection.
  void TouchDown(int fingerId, Vec2 position) { Queue({InputEvent::Kind::TouchDown, fingerId, position}); }
  void TouchMove(int fingerId, Vec2 position) { Queue({InputEvent::Kind::TouchMove, fingerId, position}); }
  void TouchUp(int fingerId, Vec2 position) { Queue({InputEvent::Kind::TouchUp, fingerId, position}); }
  void TouchCancel(int fingerId) { Queue({InputEvent::Kind::TouchCancel, fingerId, {}}); }
  void MouseMove(Vec2 position) { Queue({InputEvent::Kind::MouseMove, 0, position}); }
  void MouseDown(Vec2 position) { Queue({InputEvent::Kind::MouseDown, 0, position}); }
  void MouseUp(Vec2 position) { Queue({InputEvent::Kind::MouseUp, 0, position}); }
  void KeyDown(Key key) { Queue({InputEvent::Kind::KeyDown, static_cast<int>(key), {}}); }
  void KeyUp(Key key) { Queue({InputEvent::Kind::KeyUp, static_cast<int>(key), {}}); }
  void Queue(const InputEvent& e) { queued_.push_back(e); }

  // Frame loop: ages last frame's touches and applies the queue. Returns the applied events.
  const std::vector<InputEvent>& BeginFrame();
  const std::vector<InputEvent>& FrameEvents() const { return applied_; }

  // Queries.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  Vec2 mousePosition() const { return mouse_; }
  bool GetMouseButton() const { return mouseHeld_; }
  bool GetMouseButtonDown() const { return mouseDown_; }
  bool GetMouseButtonUp() const { return mouseUp_; }
  // Held now; pressed this frame (a key held down and repeated by the system counts once).
  bool GetKey(Key key) const { return keyHeld_[static_cast<size_t>(key)]; }
  bool GetKeyDown(Key key) const { return keyDown_[static_cast<size_t>(key)]; }
  // Every held key counts as released (the window lost the keyboard: its key-up never comes).
  void ReleaseKeys();

 private:
  std::vector<InputEvent> queued_;
  std::vector<InputEvent> applied_;
  std::vector<Touch> touches_;
  Vec2 mouse_{0};
  bool mouseHeld_ = false;
  bool mouseDown_ = false;
  bool mouseUp_ = false;
  std::array<bool, kKeyCount> keyHeld_{};
  std::array<bool, kKeyCount> keyDown_{};
};

// Static access to the current frame's input, so game code needs no handle to the app.
class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);  // a default touch and a log line when out of range
  static Vec2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
};

}  // namespace engine
