// swingcut in a web page: the same game and options as the desktop executable (the page turns its
// address's query into the command line), driven by the browser's animation frames instead of a
// loop of our own, so the page never blocks and no stack unwinding tricks are needed.
//
// The page's script (app/web/page.js) has already mounted the persistent data folder at /data and
// read it in, and the assets are at /assets. Differences from the desktop:
//   - the canvas is the window: it follows the page's size at the pixel ratio the page's pixel
//     budget leaves (app/web/page.js), at most the device's; the interface is drawn into it at that
//     ratio too;
//   - --headless draws nothing while the run lasts and steps as many frames per animation frame as
//     fit in a slice of time, so a seeded comparison runs at simulation speed; the last frame is
//     drawn at the end;
//   - the report goes to the page (Module.swingcutReport, see page.js) instead of a file; --screenshot, --record
//     and --replay are the page's business (it captures the canvas) and are refused.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/frame_loop.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "app/report.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_window.h"
#include "engine/platform/sdl_window_events.h"
#include "engine/platform/web/web_platform.h"
#include "engine/render/render.h"
#include "game/run/run_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;

// The EM_JS bodies are JavaScript, which the C++ formatter would break ("===" becomes "== =").
// clang-format off
EM_JS(int, sc_web_css_width, (), { return Module.canvas ? Math.max(1, Module.canvas.clientWidth | 0) : 390; });
EM_JS(int, sc_web_css_height, (), { return Module.canvas ? Math.max(1, Module.canvas.clientHeight | 0) : 844; });
// The page's hooks (app/web/page.js); a page without them just runs the game.
EM_JS(void, sc_web_frame, (double frame), {
  if (typeof Module.swingcutOnFrame === 'function') Module.swingcutOnFrame(frame);
});
// A driver of the page may hold game time (Module.swingcutHold): see Frame.
EM_JS(int, sc_web_held, (), { return Module.swingcutHeld ? 1 : 0; });
EM_JS(void, sc_web_drew_held, (), {
  if (typeof Module.swingcutOnHeldDraw === 'function') Module.swingcutOnHeldDraw();
});
EM_JS(void, sc_web_done, (const char* report, int status), {
  Module.swingcutReport = report ? UTF8ToString(report) : null;
  Module.swingcutStatus = status;
  if (typeof Module.swingcutOnDone === 'function') Module.swingcutOnDone();
});
// clang-format on

// Wall time a --headless animation frame may spend stepping before it hands the page back.
constexpr double kFastSliceSeconds = 0.05;

struct PageRun {
  app::Options options;
  std::unique_ptr<engine::App> app;
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::SdlWindowEvents> events;
  std::unique_ptr<engine::WebPlatform> platform;
  app::LoopResult result;
  Clock::time_point start;
  Clock::time_point last;
  bool wasPaused = false;
  bool finished = false;
};

std::unique_ptr<PageRun> g_run;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

int FrameLimit(const app::Options& o) {
  if (o.frames > 0) return o.frames;
  // A seeded comparison must end even if the game never says it is done; a player's page runs on.
  return o.headless ? 60 * 60 * 30 : 0;
}

void Finish(PageRun& run) {
  run.finished = true;
  emscripten_cancel_main_loop();
  run.result.wallSeconds = Seconds(Clock::now() - run.start);
  if (engine::HasRenderer(*run.app)) engine::RenderNow(*run.app);
  run.app->OnPause();
  run.platform->PersistNow();
  std::string report;
  if (!run.options.report.empty())
    report = app::BuildReport(run.result.frames, run.result.wallSeconds, run.result.times, game::ReportJson());
  engine::LogInfoF("swingcut: the run ended after {} frames", run.result.frames);
  // A run the game stopped itself (a play scene that cannot load) is a failure the page's driver
  // must see, as the native executable's exit status shows it.
  const std::string& failure = run.app->failure();
  if (!failure.empty()) std::fprintf(stderr, "swingcut: %s\n", failure.c_str());
  sc_web_done(report.empty() ? nullptr : report.c_str(), failure.empty() ? 0 : 1);
}

void Frame(void*) {
  PageRun& run = *g_run;
  if (run.finished) return;
  engine::App& app = *run.app;
  const engine::WindowEventState& st = run.events->Pump();
  if (st.quit) return Finish(run);
  if (st.background) {
    // No game time passes while the page is hidden; the first frame back starts a fresh interval.
    run.wasPaused = true;
    return;
  }
  const int w = run.window->drawableWidth(), h = run.window->drawableHeight();
  switch (run.platform->BeforeFrame(w, h)) {
    case engine::WebPlatform::Context::Lost: run.wasPaused = true; return;
    case engine::WebPlatform::Context::Restored:
      engine::DetachRenderer(app);
      if (!engine::AttachRenderer(app, w, h))
        engine::LogError("swingcut: the renderer did not start again; reload the page");
      break;
    case engine::WebPlatform::Context::Ok: break;
  }
  if (st.resized) engine::ResizeRenderer(app, st.width, st.height);
  if (sc_web_held()) {
    // Game time held by whoever drives the page: the same state is drawn again every animation
    // frame, so two pictures taken apart (say, either side of a lost context) differ only by what
    // the renderer did.
    engine::RenderNow(app);
    run.wasPaused = true;
    sc_web_drew_held();
    return;
  }

  const int limit = FrameLimit(run.options);
  const auto frameStart = Clock::now();
  if (run.options.headless) {
    const float dt = run.options.fixedDt > 0 ? run.options.fixedDt : 1.0f / 60.0f;
    while (!app::LoopDone(app, run.result.frames, limit) && Seconds(Clock::now() - frameStart) < kFastSliceSeconds)
      app::StepFrame(app, dt, run.result);
  } else {
    float dt = static_cast<float>(Seconds(frameStart - run.last));
    if (run.wasPaused) dt = 1.0f / 60.0f;
    app::StepFrame(app, run.options.fixedDt > 0 ? run.options.fixedDt : dt, run.result);
  }
  run.last = frameStart;
  run.wasPaused = false;
  sc_web_frame(static_cast<double>(run.result.frames));
  if (app::LoopDone(app, run.result.frames, limit)) Finish(run);
}

int Refuse(const char* what) {
  std::fprintf(stderr, "swingcut: %s is not available in the browser (the page captures the canvas itself)\n", what);
  sc_web_done(nullptr, 2);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (parsed.exitCode >= 0) {
    std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    sc_web_done(nullptr, parsed.exitCode);
    return parsed.exitCode;
  }
  if (!parsed.options.screenshot.empty()) return Refuse("--screenshot");
  if (!parsed.options.record.empty() || !parsed.options.replay.empty()) return Refuse("--record and --replay");

  g_run = std::make_unique<PageRun>();
  PageRun& run = *g_run;
  run.options = parsed.options;
  const app::Options& opt = run.options;
  engine::SetLogEcho(!opt.quiet);

  engine::AppConfig cfg;
  cfg.assetsDir = "/assets";
  cfg.dataDir = "/data";
  app::ApplyRunOptions(cfg, opt);

  run.window = std::make_unique<engine::SdlWindow>(
      engine::WindowConfig{.width = sc_web_css_width(), .height = sc_web_css_height(), .resizable = true});
  if (!run.window->ok()) {
    std::fprintf(stderr, "swingcut: no WebGL 2 context in this browser (see the log above)\n");
    sc_web_done(nullptr, 1);
    return 1;
  }

  run.app = std::make_unique<engine::App>(cfg);
  engine::App& application = *run.app;
  app::SetUpGame(application, opt, run.window->drawableWidth(), run.window->drawableHeight(), false);
  run.platform =
      std::make_unique<engine::WebPlatform>(application,
                                            engine::WebPlatformConfig{.safeAreaFromPage = opt.safeAreaTop == 0});
  // A page goes quiet when hidden, not when it merely loses the focus (see WindowEventsConfig).
  run.events = std::make_unique<engine::SdlWindowEvents>(application, *run.window,
                                                         engine::WindowEventsConfig{.pauseOnFocusLoss = false});
  if (!run.window->MakeCurrent() ||
      !engine::AttachRenderer(application, run.window->drawableWidth(), run.window->drawableHeight())) {
    std::fprintf(stderr, "swingcut: the renderer did not start on this browser's WebGL 2 (see the log above)\n");
    sc_web_done(nullptr, 1);
    return 1;
  }
  engine::SetRenderingEnabled(application, !opt.headless);
  // Only when asked: in the browser a smaller 3D scene did not make the frame cheaper (the canvas's
  // own pixels are what it costs; bench/web/page_pixels.mjs), so the page's pixel budget is the lever.
  if (opt.renderScale) engine::SetRenderScale(application, *opt.renderScale);
  // Auto: a page cannot tell a software WebGL from a phone's GPU, so reflections are drawn.
  engine::SetReflectionMode(application, app::ReflectionModeOption(opt.reflections));

  const std::string startScene = opt.scene.empty() ? "Launch" : opt.scene;
  if (!application.LoadSceneNow(startScene)) {
    std::fprintf(stderr, "swingcut: the start scene %s could not be loaded (see the log above)\n", startScene.c_str());
    sc_web_done(nullptr, 1);
    return 1;
  }
  run.start = run.last = Clock::now();
  // 0 frames per second: the browser's own animation frames pace the loop.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
  return 0;
}
