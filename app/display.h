#pragma once
// What the native executable draws to: a window, or for a headless run nothing, or an offscreen
// surface when the run must draw (a screenshot, --draw-offscreen). A window that cannot open falls
// back to headless, so a run on a machine without a display still plays and reports.
#include <memory>

#include "engine/platform/gl_context.h"
#include "engine/platform/sdl_window.h"

namespace engine {
class App;
struct AppConfig;
}

namespace app {

struct Options;

struct Display {
  bool headless = false;  // asked for, or fallen back to
  std::unique_ptr<engine::SdlWindow> window;
  // Where SDL cannot start video at all, a bare EGL context still renders.
  std::unique_ptr<engine::EglOffscreenContext> offscreen;
};

// Before the App exists: a headless display also turns audio to SDL's dummy driver, which audio
// (started while the game installs) then picks up.
// The desktop window is fitted and remembered in the configuration's data folder.
Display OpenDisplay(const Options& opt, const engine::AppConfig& cfg);

// The renderer on the window's context or else the offscreen one; none when neither has a context.
void AttachDisplayRenderer(engine::App& app, Display& display);

}  // namespace app
