#include "app/run_end.h"

#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/options.h"
#include "app/play_loop.h"
#include "app/report.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/render/render.h"
#include "game/run/run_hooks.h"

namespace app {

int EndRun(std::unique_ptr<engine::App> app, const Options& opt, const PlayedRun& run, bool headless) {
  const LoopResult& result = run.result;
  int status = 0;
  // What the run was asked for and did not do: one line each, and a non-zero status.
  std::vector<std::string> failures;
  if (!app->failure().empty()) failures.push_back(app->failure());
  if (result.stopSignal != 0)
    failures.push_back(fmt::format("stopped by signal {} after {} frames (progress up to there is saved)",
                                   result.stopSignal, result.frames));
  if (headless && opt.levels > 0 && app->failure().empty() && game::RunRecord::WonLevels() < opt.levels)
    failures.push_back(fmt::format("{} of the {} levels asked for were won when the run stopped after {} frames{}",
                                   game::RunRecord::WonLevels(), opt.levels, result.frames,
                                   result.frames >= run.frameLimit ? " (its frame limit)" : ""));
  if (int failed = app->prefs().failedSaves(); failed > 0)
    failures.push_back(fmt::format("progress was not saved: {} writes of the preference store in {} failed", failed,
                                   app->config().dataDir));
  if (!failures.empty()) status = 1;
  if (!opt.screenshot.empty()) {
    // The last frame is drawn again (headless runs drew nothing so far; a window's back buffer is
    // undefined after the swap) and read before anything is shown.
    if (!engine::HasRenderer(*app)) {
      engine::LogErrorF("swingcut: no GL context, so {} cannot be written (is Mesa's EGL installed?)", opt.screenshot);
      status = 1;
    } else if (!engine::RenderNow(*app) || !engine::SaveScreenshot(*app, opt.screenshot)) {
      status = 1;
    }
  }
  if (!opt.report.empty()) {
    std::string text = BuildReport(result.frames, result.wallSeconds, result.times, game::ReportJson());
    if (!WriteReport(opt.report, text)) status = 1;
  }
  engine::DetachRenderer(*app);
  app.reset();
  for (const std::string& f : failures) std::fprintf(stderr, "swingcut: %s\n", f.c_str());
  // As a shell reports a process the signal ended, so scripts that stop a run can tell.
  if (result.stopSignal != 0) status = 128 + result.stopSignal;
  return status;
}

}  // namespace app
