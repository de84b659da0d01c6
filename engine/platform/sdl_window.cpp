/*
 * Brings up SDL video, one window and, when asked for, an OpenGL ES 3.0 context, then takes them
 * down in reverse order. The constructor stops at the first step that fails and leaves the later
 * members null; the other methods test those members, so a half-made object can still be called
 * and destroyed. With fitToDisplay the size and fullscreen state come from the state file, are
 * fitted to the display and go back to the file in the destructor. A frame ends in SwapBuffers,
 * which first lets the pillarbox move the picture when the view is narrower than the drawable.
 */
#include "engine/platform/sdl_window.h"

#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <memory>

#include "engine/core/log.h"
#include "engine/platform/pillarbox.h"
#include "engine/platform/window_geometry.h"

namespace engine {

namespace {

// Asks about display 0 only. When the usable bounds (without panels and docks) are not known it
// falls back to the full bounds; when both calls fail the caller gets a default WindowSize, which
// goes to FitWindow as it is.
WindowSize UsableArea() {
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) return {};
  return {r.w, r.h};
}

void SetIcon(SDL_Window* window, const std::string& path) {
  if (path.empty()) return;
  int w = 0, h = 0, n = 0;
  // The 4 makes stb_image deliver RGBA whatever channels the file has, which the row length and
  // pixel format below rely on. The deleter frees the pixels on every way out.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(path.c_str(), &w, &h, &n, 4), stbi_image_free);
  if (!pixels) {
    LogWarnF("platform: the window icon {} cannot be read; the window shows the desktop's default icon", path);
    return;
  }
  // The surface borrows the pixels instead of copying them, so they must outlive it. A row is w *
  // 4 bytes: 256 for an icon 64 pixels wide.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);  // SDL copies the pixels
  SDL_FreeSurface(icon);
}

}  // namespace

SdlWindow::SdlWindow(const WindowConfig& config)
    : widestAspect_(config.widestAspect), headless_(config.headless), wantContext_(config.glContext) {
  // The driver hint is read when video starts; an override beats SDL_VIDEODRIVER from the
  // environment, so --headless never reaches for a display. Reset afterwards so that a later
  // window in the same process chooses again.
  if (headless_) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // Read once by SDL's X11 backend as video starts: the WM_CLASS that docks match against the
  // desktop entry's StartupWMClass. One the user set beforehand wins.
  if (!config.windowClass.empty()) setenv("SDL_VIDEO_X11_WMCLASS", config.windowClass.c_str(), 0);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (headless_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) {
    LogErrorF("platform: SDL video did not start: {} ({})", SDL_GetError(),
              headless_ ? "the offscreen driver needs SDL 2.0.22 or newer with EGL"
                        : "no display here? use --headless, or run under xvfb-run");
    return;
  }
  // Set only after a successful start, so the destructor never quits a subsystem this window did
  // not start.
  videoInit_ = true;

  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (wantContext_) {
    flags |= SDL_WINDOW_OPENGL;
    // SDL uses these attributes while it makes the window and the context, so they have to be set
    // before SDL_CreateWindow; setting them later would not change this window's pixel format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  }
  if (headless_) flags |= SDL_WINDOW_HIDDEN;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  WindowSize size{config.width, config.height};
  bool startFullscreen = false;
  if (config.fitToDisplay && !headless_) {
    flags |= SDL_WINDOW_RESIZABLE;
    // Stays empty in every other mode, and the destructor saves only when it is set: headless and
    // plain windows never touch a state file.
    statePath_ = config.statePath;
    if (auto kept = statePath_.empty() ? std::nullopt : LoadWindowState(statePath_)) {
      size = kept->size;
      startFullscreen = kept->fullscreen;
    }
    const WindowSize usable = UsableArea();
    // A kept size is fitted as well as a configured one, since the display may be smaller than the
    // one the size was saved on.
    const WindowSize fit = FitWindow(size, usable);
    if (!(fit == size))
      LogInfoF("platform: the window is {} × {} to fit the screen's usable {} × {}", fit.width, fit.height,
               usable.width, usable.height);
    size = fit;
  }
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, flags);
  if (!window_) {
    LogErrorF("platform: the {} × {} window could not be made: {} (try a smaller --size, or --headless)", config.width,
              config.height, SDL_GetError());
    return;
  }
  id_ = SDL_GetWindowID(window_);
  if (config.fitToDisplay && !headless_) {
    SDL_SetWindowMinimumSize(window_, kMinimumWindow.width, kMinimumWindow.height);
    SetIcon(window_, config.iconPath);
    // Recorded before the switch to fullscreen, so the destructor has a windowed size to save from
    // the start.
    windowedWidth_ = size.width;
    windowedHeight_ = size.height;
    // Goes through SetFullscreen rather than a creation flag: if the switch fails, the window
    // simply stays windowed and fullscreen_ stays false.
    if (startFullscreen) SetFullscreen(true);
  }
  if (!wantContext_) return;

  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    LogErrorF(
        "platform: no OpenGL ES 3.0 context: {} (install Mesa's EGL and GLES drivers: libegl-mesa0, "
        "libgl1-mesa-dri)",
        SDL_GetError());
    return;
  }
  // Acts on the current context, which SDL_GL_CreateContext has just made current. A refusal is
  // worth a warning only if vsync was wanted, and it does not make the window fail.
  if (!headless_ && SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0 && config.vsync)
    LogWarnF("platform: vsync is not available here ({}); frames are paced by the clock", SDL_GetError());
  if (headless_) SDL_GL_SetSwapInterval(0);
}

// Copes with a constructor that stopped early, as each step checks its own member. The size must
// be read while the window exists, and the video subsystem goes last because the window and
// context depend on it.
SdlWindow::~SdlWindow() {
  if (window_ && !statePath_.empty()) {
    // While fullscreen the window's size is the display's: the size kept is the one it had before.
    int w = windowedWidth_, h = windowedHeight_;
    if (!fullscreen_) SDL_GetWindowSize(window_, &w, &h);
    // A window smaller than the minimum in either direction is not saved, so the file keeps what
    // it held before.
    if (w >= kMinimumWindow.width && h >= kMinimumWindow.height)
      SaveWindowState(statePath_, WindowState{{w, h}, fullscreen_});
  }
  pillarbox_.reset();  // its framebuffer belongs to the context, which is still current here
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// With a context this is the GL drawable's width, without one the window's, and 0 when there is no
// window.
int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  if (window_) context_ ? SDL_GL_GetDrawableSize(window_, &w, &h) : SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  if (window_) context_ ? SDL_GL_GetDrawableSize(window_, &w, &h) : SDL_GetWindowSize(window_, &w, &h);
  return h;
}

int SdlWindow::windowWidth() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int SdlWindow::windowHeight() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return h;
}

// Does nothing without a window, when headless or when already in the wanted state. The size is
// read before the switch, because afterwards SDL would report the display's, and it is stored only
// once the switch has succeeded.
void SdlWindow::SetFullscreen(bool on) {
  if (!window_ || headless_ || on == fullscreen_) return;
  WindowSize before;
  SDL_GetWindowSize(window_, &before.width, &before.height);
  // The desktop's own mode: no mode switch, so the picture comes back at once and alt-tab is safe.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarnF("platform: fullscreen is not available here: {}", SDL_GetError());
    return;
  }
  fullscreen_ = on;
  if (on) {
    windowedWidth_ = before.width;
    windowedHeight_ = before.height;
  }
  LogInfoF("platform: {}", on ? "fullscreen (F11 or Alt+Enter for a window)" : "in a window");
}

bool SdlWindow::MakeCurrent() {
  if (!context_) return false;
  if (SDL_GL_MakeCurrent(window_, context_) != 0) {
    LogErrorF("platform: the GL context cannot be made current: {}", SDL_GetError());
    return false;
  }
  return true;
}

// Worked out afresh at each call, so it follows a resize or a fullscreen switch without anything
// to update.
ViewRect SdlWindow::view() const { return FitView(drawableWidth(), drawableHeight(), widestAspect_); }

void SdlWindow::SwapBuffers() {
  if (!context_) return;
  const int w = drawableWidth(), h = drawableHeight();
  const ViewRect v = FitView(w, h, widestAspect_);
  // Only bars at the sides need the extra step: a view 750 wide in a drawable of 1600 is moved,
  // one as wide as the drawable is shown as drawn. Making the pillarbox here means a context
  // already exists.
  if (v.width < w) {
    if (!pillarbox_) pillarbox_ = std::make_unique<Pillarbox>();
    pillarbox_->Present(v, w, h);
  }
  SDL_GL_SwapWindow(window_);
}

}  // namespace engine
