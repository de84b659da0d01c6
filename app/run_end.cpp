#include "app/run_end.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/desktop.h"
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
  std::string stoppedWhy = app->failure();
  const std::string dataDir = app->config().dataDir;
  engine::DetachRenderer(*app);
  app.reset();
  for (const std::string& f : failures) std::fprintf(stderr, "swingcut: %s\n", f.c_str());
  // A player in a window sees no standard error; a window that just closed would say nothing.
  if (!headless && !stoppedWhy.empty()) {
    // The box has no log above it; the log file holds the same lines.
    constexpr std::string_view kSeeLog = " (see the log above)";
    if (stoppedWhy.ends_with(kSeeLog)) stoppedWhy.resize(stoppedWhy.size() - kSeeLog.size());
    ShowStoppedBox("Swing Cut stopped", stoppedWhy, dataDir);
  }
  // As a shell reports a process the signal ended, so scripts that stop a run can tell.
  if (result.stopSignal != 0) status = 128 + result.stopSignal;
  return status;
}

}  // namespace app
