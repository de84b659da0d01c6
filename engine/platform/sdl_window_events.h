#pragma once
// SDL events of the window, turned into what the app understands: touches and the mouse go into
// engine::InputState through its injection calls (the same path tests and replays use), closing
// the window asks the app to quit, going to the background pauses, a resize reports the new size.
//
// Positions are drawable pixels with the origin at the bottom left. SDL finger ids (64-bit,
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
  int width = 0;            // drawable size after the pump
  int height = 0;
};

class SdlWindowEvents {
 public:
  SdlWindowEvents(App& app, SdlWindow& window);

  // Drains SDL's event queue. Entering the background flushes the preference store at once
  // (App::OnPause: a phone may kill a background app without warning) and cancels every held
  // touch; coming back clears `background`.
  const WindowEventState& Pump();
  // One event, as Pump does for each (tests feed synthetic events through here).
  void Handle(const SDL_Event& e);
  const WindowEventState& state() const { return state_; }

 private:
  void EnterBackground();
  int FingerSlot(int64_t sdlFinger, bool press);
  float ScaleX() const;
  float ScaleY() const;

  App& app_;
  SdlWindow& window_;
  WindowEventState state_;
  std::map<int64_t, int> fingers_;
};

}  // namespace engine
