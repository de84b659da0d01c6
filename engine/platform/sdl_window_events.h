#pragma once
// SDL events of the window, turned into what the app understands: touches, the mouse and the
// playing keys go into engine::InputState through its injection calls (the same path tests and
// replays use), closing the window asks the app to quit, going away pauses (App::OnPause: the game
// and every sound hold) and coming back resumes (App::OnResume), a resize reports the new size.
//
// Away is: minimised, hidden (a page whose tab is not shown), sent to the background by the
// system, or (where `pauseOnFocusLoss`) the window losing the keyboard focus to another window.
// Back is the matching event. F11 and Alt+Enter switch the window to fullscreen and back.
//
// Keys: Left/Right arrows and A/D are Key::Left/Right, Space and Enter Key::Confirm, Escape
// Key::Back; the system's key repeat is not a new press.
//
// Positions are pixels of the window's game view (SdlWindow::view(): the whole drawable unless the
// game is pillarboxed in a wide window) with the origin at its bottom left; a press on a bar lies
// outside the view, left of 0 or right of its width. The size reported is the view's. SDL finger ids (64-bit,
// per device) become small ids: the lowest free one at each press, freed at release, so the first
// finger down is 0 as on a phone. Mouse events SDL synthesises from touches are dropped, so one
// finger never counts twice.
#include <cstdint>
#include <map>

union SDL_Event;

namespace engine {

class App;
class SdlWindow;

struct WindowEventState {
  bool quit = false;        // the window was closed or the process asked to quit
  bool background = false;  // minimised or sent to the background; no frames should run
  bool resized = false;     // the drawable size changed since the last Pump
  bool input = false;       // any touch or mouse event this pump (wakes the frame pacer)
  int width = 0;            // the game view's size after the pump
  int height = 0;
};

struct WindowEventsConfig {
  // A desktop window: yes. A page: no; it blurs whenever the player touches the browser's own bar,
  // and the phone's switch to another app hides the page anyway.
  bool pauseOnFocusLoss = true;
};

class SdlWindowEvents {
 public:
  SdlWindowEvents(App& app, SdlWindow& window, const WindowEventsConfig& config = {});

  // Drains SDL's event queue. Entering the background flushes the preference store at once
  // (App::OnPause: a phone may kill a background app without warning) and cancels every held
  // touch; coming back clears `background`.
  const WindowEventState& Pump();
  // One event, as Pump does for each (tests feed synthetic events through here).
  void Handle(const SDL_Event& e);
  const WindowEventState& state() const { return state_; }

 private:
  void EnterBackground();
  void EnterForeground();
  void HandleKey(const SDL_Event& e);
  int FingerSlot(int64_t sdlFinger, bool press);
  float ScaleX() const;
  float ScaleY() const;

  App& app_;
  SdlWindow& window_;
  WindowEventsConfig config_;
  WindowEventState state_;
  std::map<int64_t, int> fingers_;
};

}  // namespace engine
