#pragma once
// The native executable's close of a run: the screenshot and the report written, the App ended, and
// one line on standard error for each thing the run was asked for and did not do.
#include <memory>

namespace engine {
class App;
}

namespace app {

struct Options;
struct PlayedRun;

// The exit status: 0 when the run did all it was asked, 1 when it did not, 128 + the signal that
// stopped it. `app` ends here, before the closing lines (its last flush may still log).
int EndRun(std::unique_ptr<engine::App> app, const Options& opt, const PlayedRun& run, bool headless);

}  // namespace app
