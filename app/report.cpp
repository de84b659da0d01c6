#include "app/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/version.h"

namespace app {

// Ordered, so the report reads in the documented order of its keys.
using json = nlohmann::ordered_json;

Summary Summarise(std::vector<double> v) {
  Summary s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  size_t i99 = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(v.size()))) - 1;
  s.p99 = v[std::min(i99, v.size() - 1)];
  return s;
}

std::string BuildReport(long long frames, double wallSeconds, const FrameTimes& times, const std::string& gameJson) {
  json r = json::object();
  // Which build produced the figures: a report read later, or beside another, says so itself.
  r["version"] = Version();
  r["buildType"] = BuildType();
  r["levels"] = json::array();
  r["events"] = json::array();
  if (!gameJson.empty()) {
    json g = json::parse(gameJson, nullptr, false);
    if (g.is_object())
      for (auto it = g.begin(); it != g.end(); ++it) r[it.key()] = it.value();
  }
  r["frames"] = frames;
  r["wallSeconds"] = wallSeconds;
  auto sum = [](const std::vector<double>& v) {
    Summary s = Summarise(v);
    return json{{"median", s.median}, {"p99", s.p99}};
  };
  r["msPerFrame"] = {{"sim", sum(times.simMs)}, {"render", sum(times.renderMs)}};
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
