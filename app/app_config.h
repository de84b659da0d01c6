#pragma once
// The configuration step of the native executable: where the assets and the player's data are, and
// what of the command line the App itself takes (fixed frame time, seed). Both folders are checked
// here, before anything opens, so a run that cannot find them stops with a usage error.
#include <optional>

#include "engine/core/app.h"

namespace app {

struct Options;

// The App's configuration for this run, or empty after a message on standard error saying what is
// missing and which option chooses it (exit status 2). `argv0` locates the assets shipped beside the
// executable.
std::optional<engine::AppConfig> ConfigureRun(const Options& opt, const char* argv0);

}  // namespace app
