#pragma once
// The `swingcut` command line. Every option is parsed and checked here; a bad argument is a usage
// error (exit status 2), never a half-started game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::string dataDir;    // empty: the user's data folder
  std::string assetsDir;  // empty: the assets shipped beside the binary
  bool headless = false;
  bool autoplay = false;
  int levels = 0;     // 0: no limit
  int frames = 0;     // 0: no limit (headless without a limit stops after a default)
  float fixedDt = 0;  // 0: real time in a window, 1/60 headless; else 1/1000 … 1/10
  std::optional<uint64_t> seed;
  std::optional<int> level;
  int width = 720;
  int height = 1280;
  bool sizeGiven = false;  // --size: exactly this window, neither fitted to the screen nor remembered
  int safeAreaTop = 0;
  std::string screenshot;
  std::string record;
  std::string replay;
  std::string report;  // "-" for standard output
  std::string scene;   // empty: the launch scene; else a scene name ([A-Za-z0-9_]+)
  bool quiet = false;
  bool drawOffscreen = false;        // headless: draw every frame offscreen (render timing without a display)
  std::optional<float> renderScale;  // the 3D scene's resolution scale for this run
  bool testing = false;              // offer the testers' panel
  std::string collector;             // analytics collector for this run; empty: the settings file's
  // Planar reflections: "auto" (on a GPU, off on a software renderer), "on" or "off".
  std::string reflections = "auto";
};

struct ParseResult {
  Options options;
  int exitCode = -1;    // >= 0: exit now with this status (help, version, usage error)
  std::string message;  // printed before exiting
};

ParseResult ParseOptions(int argc, char** argv);
// Why the output file of --`option` (report, screenshot, record) cannot be written, or empty: a
// folder, a missing folder, no permission. "-" is standard output for the report.
std::string OutputPathProblem(const std::string& option, const std::string& path);
std::string UsageLine();

// The native executable's first step: -1 when the run goes on; else the exit status, after printing
// the parser's message (help and version on standard output, a usage error on standard error) or
// the first output path that cannot be written.
int OptionsExitStatus(const ParseResult& parsed);

}  // namespace app
