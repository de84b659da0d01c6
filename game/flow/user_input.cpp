/*
 * Each poll picks one input source in a fixed order: a finger or mouse press first ends a running
 * key slide, the keys are read only when neither is in use, then the first touch, and the mouse
 * last. The sources share the four callbacks, while keySteering with keyPos and moving with
 * prevPos carry the key and mouse state between polls.
 */
#include "game/flow/user_input.h"

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/ui/ui_input.h"

namespace game {

namespace {
// The three-callback constructor leaves controlStationary empty, and calling an empty
// std::function throws.
void Call(const UserInput::Callback& cb, engine::Vec2 pos) {
  if (cb) cb(pos);
}
}  // namespace

UserInput::UserInput(Callback start, Callback move, Callback end)
    : controlStart(std::move(start)), controlMove(std::move(move)), controlEnd(std::move(end)) {}

UserInput::UserInput(Callback start, Callback move, Callback stationary, Callback end)
    : controlStart(std::move(start)),
      controlMove(std::move(move)),
      controlStationary(std::move(stationary)),
      controlEnd(std::move(end)) {}

// True means the keys used up this poll, the release poll included, so UserControl stops there.
bool UserInput::KeyControl() {
  const bool left = engine::Input::GetKey(engine::Key::Left);
  const bool right = engine::Input::GetKey(engine::Key::Right);
  if (!left && !right) {
    if (!keySteering) return false;
    keySteering = false;
    Call(controlEnd, keyPos);
    return true;
  }
  if (!keySteering) {
    keySteering = true;
    keyPos = engine::Vec2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    Call(controlStart, keyPos);
    return true;
  }
  // Both keys held give 1 - 1 = 0, reported as a hold.
  const float direction = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
  if (direction == 0) {
    Call(controlStationary, keyPos);
    return true;
  }
  // On a 1000-pixel-wide screen, a 0.02 s frame moves the finger 0.9 * 1000 * 0.02 = 18 pixels.
  keyPos.x += direction * kKeySlideSpeed * static_cast<float>(engine::Screen::width()) * engine::Time::DeltaTime();
  Call(controlMove, keyPos);
  return true;
}

void UserInput::UserControl() {
  // A finger or the mouse takes over from the keys at once.
  if ((engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0)) && keySteering) {
    keySteering = false;
    Call(controlEnd, keyPos);
  }
  // The frame of a mouse release is kept from the keys, or a held key would return early and the
  // release below would be missed.
  if (engine::Input::touchCount() == 0 && !engine::Input::GetMouseButton(0) && !engine::Input::GetMouseButtonUp(0) &&
      KeyControl())
    return;
  if (engine::Input::touchCount() > 0) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (IsPointerOverUi(touch.fingerId)) return;
    switch (touch.phase) {
      case engine::TouchPhase::Began: Call(controlStart, touch.position); break;
      case engine::TouchPhase::Moved: Call(controlMove, touch.position); break;
      case engine::TouchPhase::Stationary: Call(controlStationary, touch.position); break;
      case engine::TouchPhase::Ended: Call(controlEnd, touch.position); break;
      case engine::TouchPhase::Canceled: break;
    }
    return;
  }

  const engine::Vec2 m2 = engine::Input::mousePosition();
  const engine::Vec3 m(m2.x, m2.y, 0);
  if (engine::Input::GetMouseButton(0)) {
    if (!IsPointerOverUi(kMousePointer)) {
      if (!moving) {
        moving = true;
        Call(controlStart, m2);
      }
      // A travel of exactly `threshold` already counts as a move.
      if (glm::distance(prevPos, m) < threshold)
        Call(controlStationary, m2);
      else
        Call(controlMove, m2);
    }
  } else if (engine::Input::GetMouseButtonUp(0) && !IsPointerOverUi(kMousePointer)) {
    moving = false;
    Call(controlEnd, m2);
  }
  prevPos = m;
}

bool IsPointerOverUi(int pointerId) { return engine::UI::IsPointerOverUI(pointerId); }

}  // namespace game
