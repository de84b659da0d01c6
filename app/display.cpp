#include "app/display.h"

#include <cstdlib>

#include "app/desktop.h"
#include "app/options.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/render/render.h"

namespace app {

bool HasDisplay() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* d = std::getenv(v); d && *d) return true;
  // An explicit driver choice (offscreen, kmsdrm …) is the user's to make.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && *driver;
}

namespace {

// The window, or the offscreen surface of a headless run. A window that cannot open falls back to
// headless so that a run on a machine without a display still plays and reports.
std::unique_ptr<engine::SdlWindow> OpenWindow(bool& headless, int width, int height, engine::WindowConfig desktop) {
  if (!headless && !HasDisplay()) {
    engine::LogInfo("swingcut: no display (DISPLAY is not set); running headless (use --headless to say so)");
    headless = true;
  }
  desktop.width = width;
  desktop.height = height;
  desktop.headless = headless;
  // A headless run draws the size it was given, whatever its shape.
  if (headless) desktop.widestAspect = 0;
  auto window = std::make_unique<engine::SdlWindow>(desktop);
  if (!window->ok() && !headless) {
    engine::LogInfo("swingcut: the window did not open; running headless");
    headless = true;
    window.reset();
    window =
        std::make_unique<engine::SdlWindow>(engine::WindowConfig{.width = width, .height = height, .headless = true});
  }
  if (!window->ok()) window.reset();
  return window;
}

}  // namespace

Display OpenDisplay(const Options& opt, const engine::AppConfig& cfg) {
  Display display;
  display.headless = opt.headless;
  // A headless run draws only for a screenshot or when asked to draw every frame: otherwise it
  // never needs a GL context.
  const bool wantsGl = !opt.screenshot.empty() || opt.drawOffscreen;
  if (!display.headless || wantsGl)
    display.window =
        OpenWindow(display.headless, opt.width, opt.height, DesktopWindow(opt, cfg.assetsDir, cfg.dataDir));
  if (!display.window && wantsGl) {
    display.offscreen = std::make_unique<engine::EglOffscreenContext>(opt.width, opt.height);
    if (!display.offscreen->ok()) display.offscreen.reset();
  }
  // Headless means no audio device either (also when the window fell back to headless); SDL would
  // otherwise try ALSA and fail.
  if (display.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
  return display;
}

void AttachDisplayRenderer(engine::App& app, Display& display) {
  if (display.window && display.window->hasContext() && display.window->MakeCurrent())
    engine::AttachRenderer(app, display.window->view().width, display.window->view().height);
  else if (display.offscreen && display.offscreen->MakeCurrent())
    engine::AttachRenderer(app, display.offscreen->width(), display.offscreen->height());
}

}  // namespace app
