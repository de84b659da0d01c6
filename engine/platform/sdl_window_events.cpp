/*
 * Drains SDL's event queue and turns each event into a call on the app's input, a pause or resume,
 * or a change in the state that Pump returns. Handle sorts events by type, passes keys to
 * HandleKey and converts touch and mouse positions to pixels of the game view. The finger map
 * links SDL's ids to small slots from press to release, and going to the background empties it.
 * The background flag makes pausing and resuming happen once each, however many events report the
 * same change.
 */
#include "engine/platform/sdl_window_events.h"

#include <SDL.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl_window.h"

namespace engine {

SdlWindowEvents::SdlWindowEvents(App& app, SdlWindow& window, const WindowEventsConfig& config)
    : app_(app), window_(window), config_(config) {
  // Starting from the present view means a first size event that repeats this size is not reported
  // as a resize.
  const ViewRect v = window.view();
  state_.width = v.width;
  state_.height = v.height;
}

// Only `resized` and `input` describe a single pump; `quit`, `background` and the size carry over,
// and `quit` is never cleared here. The result refers to the member, so the next call overwrites
// it.
const WindowEventState& SdlWindowEvents::Pump() {
  state_.resized = false;
  state_.input = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  return state_;
}

// Mouse events come in window units, the game works in drawable pixels: 1440 pixels over a window
// of 720 units gives 2, so x = 100 becomes 200. A window without width gives 1 instead of a
// division by zero.
float SdlWindowEvents::ScaleX() const {
  const int w = window_.windowWidth();
  return w > 0 ? static_cast<float>(window_.drawableWidth()) / static_cast<float>(w) : 1.0f;
}
float SdlWindowEvents::ScaleY() const {
  const int h = window_.windowHeight();
  return h > 0 ? static_cast<float>(window_.drawableHeight()) / static_cast<float>(h) : 1.0f;
}

// Returns the slot a finger already holds, or -1 for an unknown finger that is not being pressed.
// If slots 0 and 1 are held and 0 is released, the next press gets 0 while the other finger keeps
// 1.
int SdlWindowEvents::FingerSlot(int64_t sdlFinger, bool press) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end() || !press) return it == fingers_.end() ? -1 : it->second;
  auto taken = [this](int s) {
    for (const auto& entry : fingers_)
      if (entry.second == s) return true;
    return false;
  };
  int slot = 0;
  while (taken(slot)) ++slot;
  fingers_[sdlFinger] = slot;
  return slot;
}

// One departure can bring several events, such as minimised and focus lost; only the first gets
// past the flag. Touches and keys are let go before OnPause, and with the map empty a late move or
// release of an old finger finds no slot and is ignored.
void SdlWindowEvents::EnterBackground() {
  if (state_.background) return;
  state_.background = true;
  // Fingers on the glass are gone by the time the app returns.
  for (const auto& [_, slot] : fingers_) app_.input().TouchCancel(slot);
  fingers_.clear();
  // Their key-ups go to whichever window has the keyboard now.
  app_.input().ReleaseKeys();
  app_.OnPause();
  LogInfo("platform: away; the game and its sound are paused and preferences are saved");
}

// Any return event ends the pause, whichever event began it, and one that arrives while the app is
// not away does nothing.
void SdlWindowEvents::EnterForeground() {
  if (!state_.background) return;
  state_.background = false;
  app_.OnResume();
  LogInfo("platform: back; the game and its sound go on");
}

void SdlWindowEvents::HandleKey(const SDL_Event& e) {
  const SDL_Keycode code = e.key.keysym.sym;
  const bool down = e.type == SDL_KEYDOWN;
  const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
  // Checked before the playing keys, so Alt+Enter does not also confirm. Repeats are left out, or
  // holding F11 would flip the window back and forth.
  if (down && !e.key.repeat && (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER)))) {
    window_.ToggleFullscreen();
    return;
  }
  Key key;
  switch (code) {
    case SDLK_LEFT:
    case SDLK_a: key = Key::Left; break;
    case SDLK_RIGHT:
    case SDLK_d: key = Key::Right; break;
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) return;  // Alt+Enter is the fullscreen switch
      key = Key::Confirm;
      break;
    case SDLK_ESCAPE: key = Key::Back; break;
    default: return;
  }
  // Leaves before `input` is set, so a key held down counts as input at its press and release, not
  // at each repeat.
  if (down && e.key.repeat) return;
  state_.input = true;
  if (down)
    app_.input().KeyDown(key);
  else
    app_.input().KeyUp(key);
}

void SdlWindowEvents::Handle(const SDL_Event& e) {
  InputState& input = app_.input();
  // The drawable and view are read again for every event, so a position that follows a resize in
  // the same pump is converted with the new size.
  const float dw = static_cast<float>(window_.drawableWidth());
  const float dh = static_cast<float>(window_.drawableHeight());
  // Drawable pixels (from the bottom left) into the game view's own.
  const ViewRect view = window_.view();
  // Subtracts the view's corner: with the view starting at x = 425, a press at 400 becomes -25, on
  // the left bar.
  auto inView = [&view](float x, float y) {
    return Vec2(x - static_cast<float>(view.x), y - static_cast<float>(view.y));
  };
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: state_.quit = true; break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: EnterBackground(); break;
    case SDL_APP_DIDENTERFOREGROUND: EnterForeground(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // SDL gives window id 0 to a key event when no window has the keyboard focus; those are
      // accepted too.
      if (e.key.windowID == window_.id() || e.key.windowID == 0) HandleKey(e);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != window_.id()) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: state_.quit = true; break;
        // Hidden: a page whose tab is not shown (the browser sends nothing else for it).
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: EnterBackground(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: EnterForeground(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (config_.pauseOnFocusLoss) EnterBackground();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (config_.pauseOnFocusLoss) EnterForeground();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          const int w = view.width, h = view.height;
          // Compares the view, not the drawable, so a window that only gains wider bars reports no
          // resize. An empty view is skipped, which keeps the last good size and spares
          // Screen::SetSize a refusal.
          if (w > 0 && h > 0 && (w != state_.width || h != state_.height)) {
            state_.width = w;
            state_.height = h;
            state_.resized = true;
            Screen::SetSize(w, h);
          }
          break;
        }
        default: break;
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are 0 … 1 from the top left of the window.
      const Vec2 p = inView(e.tfinger.x * dw, (1.0f - e.tfinger.y) * dh);
      const bool press = e.type == SDL_FINGERDOWN;
      const int slot = FingerSlot(static_cast<int64_t>(e.tfinger.fingerId), press);
      if (slot < 0) break;  // a move or release of a finger pressed before we listened
      state_.input = true;
      if (press)
        input.TouchDown(slot, p);
      else if (e.type == SDL_FINGERMOTION)
        input.TouchMove(slot, p);
      else {
        input.TouchUp(slot, p);
        // Frees the slot for the next press; the map entry must last until the release has been
        // passed on.
        fingers_.erase(static_cast<int64_t>(e.tfinger.fingerId));
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || e.motion.windowID != window_.id()) break;
      // Moving the mouse counts as input even with no button held.
      state_.input = true;
      // Scaled first, then flipped: with 2560 rows and a scale of 2, y = 10 becomes 2559 - 20 =
      // 2539.
      input.MouseMove(
          inView(static_cast<float>(e.motion.x) * ScaleX(), dh - 1 - static_cast<float>(e.motion.y) * ScaleY()));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
          e.button.windowID != window_.id())
        break;
      state_.input = true;
      // Pixel rows count from the top in SDL: the top row is dh − 1 here.
      const Vec2 p =
          inView(static_cast<float>(e.button.x) * ScaleX(), dh - 1 - static_cast<float>(e.button.y) * ScaleY());
      if (e.type == SDL_MOUSEBUTTONDOWN)
        input.MouseDown(p);
      else
        input.MouseUp(p);
      break;
    }
    default: break;
  }
}

}  // namespace engine
