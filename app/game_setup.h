#pragma once
// What every entry point (the native executable, the browser page) does once its App exists and
// before the first scene loads: the screen sized, the sample and game types registered and
// installed, the run configured from the command line, the platform's settings applied. One
// sequence, so an option cannot be honoured by one entry point and silently dropped by another.
#include <string>

#include "engine/render/render.h"

namespace engine {
class App;
struct AppConfig;
}  // namespace engine

namespace app {

struct Options;

// The command line's part of the App's configuration (fixed frame time, seed), before the App exists.
void ApplyRunOptions(engine::AppConfig& cfg, const Options& opt);

// `width` × `height`: the drawable size in pixels. `logUrlsOnly`: web addresses are logged instead
// of opened (a run without a display; the page installs its own opener afterwards).
void SetUpGame(engine::App& app, const Options& opt, int width, int height, bool logUrlsOnly);

// --reflections as the renderer's mode: "on", "off", anything else (the parser allows only "auto") Auto.
engine::ReflectionMode ReflectionModeOption(const std::string& value);

}  // namespace app
