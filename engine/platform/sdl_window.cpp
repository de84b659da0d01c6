/*
 * Starts SDL video, then makes a window and, if wanted, an OpenGL ES 3.0 context, all in the
 * constructor. Each step needs the one before it, and a failed step logs and returns with the
 * later members still null. The other methods and the destructor therefore test these members
 * before using them, and the destructor undoes the steps in reverse order.
 */
#include "engine/platform/sdl_window.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

SdlWindow::SdlWindow(const WindowConfig& config) : headless_(config.headless), wantContext_(config.glContext) {
  // The driver hint is read when video starts; an override beats SDL_VIDEODRIVER from the
  // environment, so --headless never reaches for a display. Reset afterwards so that a later
  // window in the same process chooses again.
  if (headless_) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (headless_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) {
    LogErrorF("platform: SDL video did not start: {} ({})", SDL_GetError(),
              headless_ ? "the offscreen driver needs SDL 2.0.22 or newer with EGL"
                        : "no display here? use --headless, or run under xvfb-run");
    return;
  }
  // SDL counts the starts of a subsystem, so the destructor must quit only if this start
  // succeeded.
  videoInit_ = true;

  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (wantContext_) {
    flags |= SDL_WINDOW_OPENGL;
    // SDL applies the GL attributes when it creates the window and context, so they have to be set
    // before SDL_CreateWindow.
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
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, config.width,
                             config.height, flags);
  if (!window_) {
    LogErrorF("platform: the {} × {} window could not be made: {} (try a smaller --size, or --headless)", config.width,
              config.height, SDL_GetError());
    return;
  }
  id_ = SDL_GetWindowID(window_);
  // A window without a context is a complete result here; ok() then asks only for the window.
  if (!wantContext_) return;

  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    LogErrorF(
        "platform: no OpenGL ES 3.0 context: {} (install Mesa's EGL and GLES drivers: libegl-mesa0, "
        "libgl1-mesa-dri)",
        SDL_GetError());
    return;
  }
  // The swap interval belongs to the current context, which SDL_GL_CreateContext has just made
  // current. A failure is logged only when vsync was wanted.
  if (!headless_ && SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0 && config.vsync)
    LogInfoF("platform: vsync is not available here ({}); frames are paced by the clock", SDL_GetError());
  if (headless_) SDL_GL_SetSwapInterval(0);
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  // Without a context the window size stands in for the pixel size; without a window the result is
  // 0.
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
  // Without a window the result stays 0, so a caller that divides by it must check first.
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int SdlWindow::windowHeight() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return h;
}

bool SdlWindow::MakeCurrent() {
  if (!context_) return false;
  if (SDL_GL_MakeCurrent(window_, context_) != 0) {
    LogErrorF("platform: the GL context cannot be made current: {}", SDL_GetError());
    return false;
  }
  return true;
}

void SdlWindow::SwapBuffers() {
  if (context_) SDL_GL_SwapWindow(window_);
}

}  // namespace engine
