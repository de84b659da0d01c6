/*
 * Turns the events queued since the last frame into the touch, mouse and key state that queries
 * read during this one. BeginFrame first ages the old state, then applies the queue in order, so
 * it has to run once per frame before game code asks anything. Held flags carry over between
 * frames, while pressed and released flags last a single frame. The static Input calls at the end
 * read the same state through the current app.
 */
#include "engine/core/input.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/log.h"

namespace engine {

const std::vector<InputEvent>& InputState::BeginFrame() {
  // Age last frame's state: finished touches leave, the rest rest until moved.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  // A finished touch stays listed for the frame in which it ended,
                                  // so queries can see its last phase.
                                  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  mouseDown_ = mouseUp_ = false;
  keyDown_.fill(false);

  // The returned list holds until the next call replaces it. Events injected from here on wait for
  // the next frame.
  applied_ = std::move(queued_);
  queued_.clear();
  for (const InputEvent& e : applied_) {
    auto find = [&](int id) {
      return std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == id; });
    };
    switch (e.kind) {
      case InputEvent::Kind::TouchDown: {
        auto it = find(e.fingerId);
        if (it != touches_.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled) {
          it->position = e.position;  // a repeated press of a held finger: treat as a move
          break;
        }
        // A finger lifted and pressed again within one frame replaces its ended entry, keeping one
        // entry per finger id.
        if (it != touches_.end()) touches_.erase(it);
        touches_.push_back({e.fingerId, TouchPhase::Began, e.position, Vec2(0)});
        break;
      }
      case InputEvent::Kind::TouchMove: {
        auto it = find(e.fingerId);
        if (it == touches_.end()) break;
        // Several moves in one frame add up: x going 10, 14, 19 gives a delta of 4 + 5 = 9.
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        // A touch that began this frame stays Began even when it also moves.
        if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
        break;
      }
      case InputEvent::Kind::TouchUp:
      case InputEvent::Kind::TouchCancel: {
        auto it = find(e.fingerId);
        if (it == touches_.end()) break;
        if (e.kind == InputEvent::Kind::TouchUp) {
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
        }
        it->phase = e.kind == InputEvent::Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
      }
      case InputEvent::Kind::MouseMove: mouse_ = e.position; break;
      case InputEvent::Kind::MouseDown:
        mouse_ = e.position;
        // A click shorter than a frame sets both the down and up flags, though the button no
        // longer reads as held.
        if (!mouseHeld_) mouseDown_ = true;
        mouseHeld_ = true;
        break;
      case InputEvent::Kind::MouseUp:
        mouse_ = e.position;
        if (mouseHeld_) mouseUp_ = true;
        mouseHeld_ = false;
        break;
      case InputEvent::Kind::KeyDown:
      case InputEvent::Kind::KeyUp: {
        if (e.fingerId < 0 || e.fingerId >= kKeyCount) break;  // a recording from a later build
        const auto k = static_cast<size_t>(e.fingerId);
        const bool down = e.kind == InputEvent::Kind::KeyDown;
        if (down && !keyHeld_[k]) keyDown_[k] = true;
        keyHeld_[k] = down;
        break;
      }
    }
  }
  return applied_;
}

void InputState::ReleaseKeys() {
  // Queues releases instead of clearing flags, so they take effect in the next BeginFrame and
  // appear among its applied events.
  for (int k = 0; k < kKeyCount; ++k)
    if (keyHeld_[static_cast<size_t>(k)]) KeyUp(static_cast<Key>(k));
}

bool Input::GetKey(Key key) { return App::Current().input().GetKey(key); }
bool Input::GetKeyDown(Key key) { return App::Current().input().GetKeyDown(key); }

int Input::touchCount() { return App::Current().input().touchCount(); }

Touch Input::GetTouch(int index) {
  const InputState& s = App::Current().input();
  // Must come first, since the state's own GetTouch throws on a bad index.
  if (index < 0 || index >= s.touchCount()) {
    LogErrorF("Input::GetTouch({}): only {} touches this frame; check touchCount first", index, s.touchCount());
    return {};
  }
  return s.GetTouch(index);
}

Vec2 Input::mousePosition() { return App::Current().input().mousePosition(); }
// Only button 0 is tracked; other numbers read as false.
bool Input::GetMouseButton(int b) { return b == 0 && App::Current().input().GetMouseButton(); }
bool Input::GetMouseButtonDown(int b) { return b == 0 && App::Current().input().GetMouseButtonDown(); }
bool Input::GetMouseButtonUp(int b) { return b == 0 && App::Current().input().GetMouseButtonUp(); }

}  // namespace engine
