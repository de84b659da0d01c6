/*
 * Turns a run's counters and timings, together with the game's own JSON text, into one indented
 * JSON document, and writes such text to standard output or a file. The build and empty lists go
 * in first, then the game's keys, then the loop's figures, so a later step replaces an earlier
 * value of the same key. Figures that were not measured are left out rather than written as zero
 * or -1.
 */
#include "app/report.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/version.h"

namespace app {

// Ordered, so the report reads in the documented order of its keys.
using json = nlohmann::ordered_json;

namespace {

// Two decimals, computed in double so the dumped number carries no float tail: 1.237f becomes
// 123.7, then 124, then 1.24.
double Rounded(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

}  // namespace

std::string BuildReport(long long frames, double wallSeconds, const FrameTimes& times, const std::string& gameJson) {
  json r = json::object();
  // Which build produced the figures: a report read later, or beside another, says so itself.
  r["version"] = Version();
  r["buildType"] = BuildType();
  r["levels"] = json::array();
  r["events"] = json::array();
  if (!gameJson.empty()) {
    // With exceptions off, malformed text gives a discarded value that is no object, so the report
    // keeps its empty "levels" and "events". Replacing those keys leaves them in their place in
    // the order.
    json g = json::parse(gameJson, nullptr, false);
    if (g.is_object())
      for (auto it = g.begin(); it != g.end(); ++it) r[it.key()] = it.value();
  }
  r["frames"] = frames;
  if (times.framesDrawn >= 0) r["framesDrawn"] = times.framesDrawn;
  r["wallSeconds"] = wallSeconds;
  auto sum = [](const engine::FrameStats& s) {
    return json{{"median", s.median()}, {"p99", s.p99()}, {"worst", s.worst()}};
  };
  r["msPerFrame"] = {{"sim", sum(times.sim)}, {"render", sum(times.render)}, {"frame", sum(times.frame)}};
  r["framesOver16_7ms"] = times.frame.over16();
  r["framesOver33ms"] = times.frame.over33();
  if (times.finaleFrame.count() > 0)
    r["finale"] = {{"frames", times.finaleFrame.count()},
                   {"sim", sum(times.finaleSim)},
                   {"frame", sum(times.finaleFrame)},
                   {"framesOver33ms", times.finaleFrame.over33()}};
  // This guard also keeps the mean's divisor above zero. The mean is an integer division: 1001
  // triangles over 2 frames gives 500.
  if (times.finaleFramesDrawn > 0) {
    r["finale"]["triangles"] = {{"peak", times.finaleTrianglesPeak},
                                {"mean", times.finaleTrianglesSum / times.finaleFramesDrawn}};
    r["finale"]["particles"] = {{"peak", times.finaleParticlesPeak},
                                {"peakScreens", Rounded(times.finaleParticleScreensPeak)},
                                {"peakScreensAsSimulated", Rounded(times.finaleParticleScreensAsSimulatedPeak)}};
  }
  if (times.interactiveUnixMs > 0) {
    r["interactiveUnixMs"] = times.interactiveUnixMs;
    r["interactiveFrameMs"] = times.interactiveFrameMs;
  }
  if (times.drawStatesBuiltInPlay >= 0)
    r["shaderBuildsInPlay"] = {{"programsLinked", times.programsLinkedInPlay},
                               {"drawStates", times.drawStatesBuiltInPlay}};
  return r.dump(2);
}

bool WriteReport(const std::string& target, const std::string& text) {
  if (target == "-") {
    std::cout << text << std::endl;
    return true;
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "swingcut: cannot write the report to %s\n", target.c_str());
    return false;
  }
  out << text << '\n';
  return static_cast<bool>(out);
}

}  // namespace app
