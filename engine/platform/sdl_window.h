#pragma once
// The SDL window and its OpenGL ES 3.0 context. One code path for a desktop window and for
// headless runs: headless selects SDL's offscreen video driver, which gives a real GL ES 3 context
// through EGL without a display. Owns SDL's video subsystem, the window and the context (RAII);
// the context is current on the thread that made it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/game_view.h"

struct SDL_Window;

namespace engine {

class Pillarbox;

struct WindowConfig {
  int width = 720;
  int height = 1280;
  bool headless = false;   // offscreen video driver, nothing on any display
  bool glContext = true;   // false: a window only (event tests, runs that never render)
  bool vsync = true;       // window only; headless frames never wait for a display
  bool resizable = false;  // follows its container: in a page, the canvas takes the size the page's
                           // style gives it, times the device pixel ratio
  std::string title = "Swing Cut";
  // A desktop window: fits the display's usable area in portrait (width × height is the size it
  // wants), and takes the size and fullscreen state kept in `statePath` when that file exists and
  // the size fits; on close it writes them back there (empty: nothing kept). Not headless.
  bool fitToDisplay = false;
  std::string statePath;
  std::string iconPath;  // a PNG shown by the window manager and docks (empty or unreadable: none)
  // The desktop entry's StartupWMClass: docks match the running window to its icon by this.
  std::string windowClass;
  // The widest shape (width / height) the game is drawn at: a wider drawable shows the game
  // pillarboxed in its middle (game_view.h). 0: the game always gets the whole drawable.
  float widestAspect = 0;
};

class SdlWindow {
 public:
  // Check ok() afterwards; on failure the log says what failed and what to do instead.
  explicit SdlWindow(const WindowConfig& config);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool ok() const { return window_ != nullptr && (!wantContext_ || context_ != nullptr); }
  bool hasContext() const { return context_ != nullptr; }
  bool headless() const { return headless_; }

  // Size of what GL draws into, in pixels (larger than the window's size on high-density screens).
  int drawableWidth() const;
  int drawableHeight() const;
  // The part of the drawable the game draws in and takes input from (the whole of it unless the
  // window is wider than `widestAspect`).
  ViewRect view() const;
  // Size of the window in the units of mouse events.
  int windowWidth() const;
  int windowHeight() const;

  // Fullscreen over the whole display and back to the windowed size (F11, Alt+Enter).
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }

  bool MakeCurrent();
  // Shows the frame just drawn (moved into a pillarboxed view's place first). Reading that frame
  // back (screenshots) must happen before this call: afterwards the back buffer's content is
  // undefined.
  void SwapBuffers();

  SDL_Window* sdl() const { return window_; }
  uint32_t id() const { return id_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  float widestAspect_ = 0;
  std::unique_ptr<Pillarbox> pillarbox_;  // made at the first pillarboxed frame
  bool videoInit_ = false;
  bool headless_ = false;
  bool wantContext_ = true;
  bool fullscreen_ = false;
  int windowedWidth_ = 0;  // the size before fullscreen, kept when the window closes fullscreen
  int windowedHeight_ = 0;
  std::string statePath_;
  uint32_t id_ = 0;
};

}  // namespace engine
