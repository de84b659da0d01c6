/*
 * Turns the command line into checked Options, or into an exit status with the text to print.
 * ParseOptions declares the options, parses them and range-checks each value; a refused value is
 * thrown as Bad and caught in the same function, where it becomes exit code 2 with a message and
 * the usage line. OptionsExitStatus runs next on that result: it prints a pending message, and
 * otherwise examines the output paths on disk, so a run with an unusable path ends before its App
 * is created.
 */
#include "app/options.h"

#include <unistd.h>

#include <cstdio>
#include <cxxopts.hpp>
#include <filesystem>
#include <limits>
#include <utility>

#include "app/version.h"
#include "engine/platform/http_post.h"

namespace app {

namespace {

// Numeric options are declared as strings on purpose: the conversion is left to the Parse helpers
// below, which word the error and enforce the range. Options without a value are switches, read
// through their count.
cxxopts::Options Describe() {
  cxxopts::Options o("swingcut", "Swing Cut: slide a finger to swing the blade.");
  // One option a line, as `--help` lists them; the formatter would pack the chain.
  // clang-format off
  o.add_options()
    ("data-dir", "preference store and analytics outbox", cxxopts::value<std::string>())
    ("assets", "resources root", cxxopts::value<std::string>())
    ("headless", "no window and no audio device")
    ("autoplay", "the built-in player presses start, steers and takes the triple reward")
    ("levels", "stop after N won levels", cxxopts::value<std::string>())
    ("frames", "stop after N frames", cxxopts::value<std::string>())
    ("fixed-dt", "every frame lasts S seconds of game time", cxxopts::value<std::string>())
    ("seed", "seed the random numbers", cxxopts::value<std::string>())
    ("level", "store Level = N before the play scene loads", cxxopts::value<std::string>())
    ("size", "window or offscreen size WxH", cxxopts::value<std::string>())
    ("safe-area-top", "pretend the top PX pixels are not safe", cxxopts::value<std::string>())
    ("screenshot", "write a PNG of the last frame", cxxopts::value<std::string>())
    ("record", "write the input of the run", cxxopts::value<std::string>())
    ("replay", "play recorded input back", cxxopts::value<std::string>())
    ("report", "write a JSON report of the run (- for standard output)", cxxopts::value<std::string>())
    ("scene", "start from this scene instead of the launch scene", cxxopts::value<std::string>())
    ("quiet", "no development log on standard error")
    ("reflections", "planar reflections: auto (off on a software renderer), on or off",
     cxxopts::value<std::string>())
    ("testing", "show the testers' panel on the play screen")
    ("collector", "deliver analytics to this address (https, or http to this machine)", cxxopts::value<std::string>())
    ("version", "print the version and the build type")
    ("render-scale", "the 3D scene's resolution for this run, 0.25 to 1 of the screen's (else the RenderScale preference, else the renderer's default)", cxxopts::value<std::string>())
    ("draw-offscreen", "headless: draw every frame offscreen, so the report's render time is real")
    ("h,help", "this help");
  // clang-format on
  return o;
}

// Carries only the complaint; the program name and usage line are added where ParseOptions catches
// it. It does not derive from std::exception, so it needs a catch clause of its own.
struct Bad {
  std::string what;
};

// Both bounds are inclusive. Text that is no number, or too large for long long, gets the "whole
// number" message; a number outside lo to hi gets the one naming the range.
long long ParseInteger(const std::string& name, const std::string& text, long long lo, long long hi) {
  size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(text, &used);
  } catch (...) {
    throw Bad{"--" + name + " wants a whole number, got \"" + text + "\""};
  }
  // std::stoll stops quietly at the first character it cannot use: "12x" yields 12 with used = 2,
  // and only this comparison with the length 3 refuses it.
  if (used != text.size()) throw Bad{"--" + name + " wants a whole number, got \"" + text + "\""};
  if (v < lo || v > hi)
    throw Bad{"--" + name + " must be between " + std::to_string(lo) + " and " + std::to_string(hi) + ", got " + text};
  return v;
}

// A frame time: shorter than a millisecond freezes the game (and runs a physics step per frame for
// nothing), longer than a tenth of a second tunnels the blade through what it should cut.
constexpr double kMinFixedDt = 1.0 / 1000.0;
constexpr double kMaxFixedDt = 1.0 / 10.0;

float ParseFrameTime(const std::string& name, const std::string& text) {
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(text, &used);
  } catch (...) {
    throw Bad{"--" + name + " wants a number of seconds, got \"" + text + "\""};
  }
  // The range test is written as a negated "inside", so NaN, which compares false with everything,
  // is refused too. A fraction such as "1/60" fails on length: std::stod reads the 1 and stops at
  // the slash, 1 character of 4.
  if (used != text.size() || !(v >= kMinFixedDt && v <= kMaxFixedDt))
    throw Bad{"--" + name + " wants seconds from 0.001 to 0.1 (1/1000 to 1/10), got \"" + text + "\""};
  return static_cast<float>(v);
}

float ParseScale(const std::string& name, const std::string& text) {
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(text, &used);
  } catch (...) {
    // Leaves the refusal to the shared check below. Empty text passes the length test there, 0
    // against 0, but v is still 0 and fails the lower bound.
    used = 0;
  }
  if (used != text.size() || !(v >= 0.25) || v > 1.0)
    throw Bad{"--" + name + " wants a fraction between 0.25 and 1, got \"" + text + "\""};
  return static_cast<float>(v);
}

// Plain ASCII ranges, so the answer does not depend on the locale. Dots and slashes are refused,
// which keeps a scene name from carrying a path.
bool IsSceneName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// Only looks, and creates nothing. The filesystem queries take an error code, so a failed query
// counts as "no" instead of throwing. An existing file must itself be writable; a new one needs
// write and search permission on its folder.
std::string OutputPathProblem(const std::string& option, const std::string& path) {
  namespace fs = std::filesystem;
  // "-" is special for the report alone; for the other options it is an ordinary file name.
  if (path.empty() || (option == "report" && path == "-")) return {};
  std::error_code ec;
  const fs::path target(path);
  if (fs::is_directory(target, ec)) return "--" + option + " " + path + " is a folder; give a file name";
  fs::path parent = target.parent_path();
  // A bare name such as "shot.png" has no parent part; the current folder is what must exist and
  // be writable then.
  if (parent.empty()) parent = ".";
  if (!fs::is_directory(parent, ec))
    return "--" + option + " " + path + ": the folder " + parent.string() + " does not exist";
  // Checked now, so a run never plays to the end only to find that its result cannot be kept.
  if (fs::exists(target, ec) ? ::access(path.c_str(), W_OK) != 0 : ::access(parent.c_str(), W_OK | X_OK) != 0)
    return "--" + option + " " + path + " cannot be written (no permission)";
  return {};
}

// Written by hand beside Describe, so an option added there must be added here as well.
std::string UsageLine() {
  return "usage: swingcut [--headless] [--autoplay] [--levels N] [--frames N] [--fixed-dt S] [--seed N] "
         "[--level N] [--size WxH] [--safe-area-top PX] [--screenshot FILE] [--record FILE] [--replay FILE] "
         "[--report FILE|-] [--scene NAME] [--data-dir DIR] [--assets DIR] [--quiet] [--reflections auto|on|off] "
         "[--testing] [--collector URL] [--draw-offscreen] [--render-scale S] [--version] [--help]";
}

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult r;
  auto desc = Describe();
  try {
    auto p = desc.parse(argc, argv);
    if (!p.unmatched().empty()) throw Bad{"unexpected argument \"" + p.unmatched().front() + "\""};
    // Answered before any value is checked, so --help together with a bad --frames still prints
    // the help. An unknown option has already thrown inside parse.
    if (p.count("help")) {
      r.exitCode = 0;
      r.message = desc.help();
      return r;
    }
    if (p.count("version")) {
      r.exitCode = 0;
      r.message = VersionLine();
      return r;
    }
    Options& o = r.options;
    // An absent option and one given an empty value both come back as an empty string; checks that
    // must tell them apart ask p.count as well.
    auto str = [&](const char* k) { return p.count(k) ? p[k].as<std::string>() : std::string(); };
    o.dataDir = str("data-dir");
    o.assetsDir = str("assets");
    o.headless = p.count("headless") > 0;
    o.autoplay = p.count("autoplay") > 0;
    o.quiet = p.count("quiet") > 0;
    o.drawOffscreen = p.count("draw-offscreen") > 0;
    if (p.count("render-scale")) o.renderScale = ParseScale("render-scale", str("render-scale"));
    o.testing = p.count("testing") > 0;
    if (p.count("collector")) {
      o.collector = str("collector");
      if (std::string why = engine::CollectorUrlProblem(o.collector); !why.empty())
        throw Bad{"--collector \"" + o.collector + "\": " + why};
    }
    // As the upper bound, this makes the casts to int below lossless.
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    if (p.count("levels")) o.levels = static_cast<int>(ParseInteger("levels", str("levels"), 1, kIntMax));
    if (p.count("frames")) o.frames = static_cast<int>(ParseInteger("frames", str("frames"), 1, kIntMax));
    if (p.count("fixed-dt")) o.fixedDt = ParseFrameTime("fixed-dt", str("fixed-dt"));
    // Zero is a valid seed, which is why the field is optional rather than using 0 for "not
    // given".
    if (p.count("seed"))
      o.seed = static_cast<uint64_t>(ParseInteger("seed", str("seed"), 0, std::numeric_limits<long long>::max()));
    if (p.count("level")) o.level = static_cast<int>(ParseInteger("level", str("level"), 1, kIntMax));
    if (p.count("size")) {
      std::string s = str("size");
      // Splits at the first lowercase x: "720x1280" gives "720" and "1280". In "720x1280x2" the
      // second part is "1280x2", which ParseInteger refuses.
      size_t x = s.find('x');
      if (x == std::string::npos) throw Bad{"--size wants WxH such as 720x1280, got \"" + s + "\""};
      o.width = static_cast<int>(ParseInteger("size", s.substr(0, x), 16, 8192));
      o.height = static_cast<int>(ParseInteger("size", s.substr(x + 1), 16, 8192));
      o.sizeGiven = true;
    }
    // Must come after --size, as the limit is half the final height: 640 for the default 1280, 200
    // with --size 720x400.
    if (p.count("safe-area-top"))
      o.safeAreaTop = static_cast<int>(ParseInteger("safe-area-top", str("safe-area-top"), 0, o.height / 2));
    o.screenshot = str("screenshot");
    o.record = str("record");
    o.replay = str("replay");
    o.report = str("report");
    if (p.count("screenshot") && o.screenshot.empty()) throw Bad{"--screenshot wants a file name"};
    if (p.count("record") && o.record.empty()) throw Bad{"--record wants a file name"};
    if (p.count("replay") && o.replay.empty()) throw Bad{"--replay wants a file name"};
    if (p.count("report") && o.report.empty()) throw Bad{"--report wants a file name or -"};
    if (p.count("scene")) {
      o.scene = str("scene");
      if (!IsSceneName(o.scene))
        throw Bad{"--scene wants a scene name of letters, digits and _ (such as Sample), got \"" + o.scene + "\""};
    }
    if (p.count("reflections")) {
      o.reflections = str("reflections");
      if (o.reflections != "auto" && o.reflections != "on" && o.reflections != "off")
        throw Bad{"--reflections wants auto, on or off, got \"" + o.reflections + "\""};
    }
    if (!o.record.empty() && !o.replay.empty()) throw Bad{"--record and --replay cannot be used together"};
    // Zero can only mean "not given", since ParseFrameTime accepts nothing below 0.001. A window
    // keeps the 0 and runs in real time.
    if (o.fixedDt == 0 && o.headless) o.fixedDt = 1.0f / 60.0f;
  } catch (const Bad& b) {
    r.exitCode = 2;
    r.message = "swingcut: " + b.what + "\n" + UsageLine();
  } catch (const std::exception& e) {
    // Errors thrown by cxxopts itself, such as an unknown option or a missing value, end up here
    // with the same status as a Bad.
    r.exitCode = 2;
    r.message = std::string("swingcut: ") + e.what() + "\n" + UsageLine();
  }
  return r;
}

int OptionsExitStatus(const ParseResult& parsed) {
  if (parsed.exitCode >= 0) {
    std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode;
  }
  const Options& opt = parsed.options;
  // Checked in this order, and the first problem ends the run. The replay file is absent because
  // it is read, not written; StartGame reports one it cannot read.
  for (const auto& [option, path] : {std::pair<const char*, const std::string&>{"report", opt.report},
                                     {"screenshot", opt.screenshot},
                                     {"record", opt.record}})
    if (std::string problem = OutputPathProblem(option, path); !problem.empty()) {
      std::fprintf(stderr, "swingcut: %s\n%s\n", problem.c_str(), UsageLine().c_str());
      return 2;
    }
  // Negative because 0 is already a real exit status, the one for help and version.
  return -1;
}

}  // namespace app
