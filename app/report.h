#pragma once
// The run report: one JSON object with the build it came from ("version", "buildType"), what the
// run played and how fast it ran.
#include <string>
#include <vector>

namespace app {

struct FrameTimes {
  std::vector<double> simMs;
  std::vector<double> renderMs;
};

struct Summary {
  double median = 0;
  double p99 = 0;
};

Summary Summarise(std::vector<double> values);

// `gameJson` is the game's own part ("levels", "events") as JSON text of an object; may be empty.
std::string BuildReport(long long frames, double wallSeconds, const FrameTimes& times, const std::string& gameJson);
// "-" writes to standard output. Returns false (and says why on standard error) when the file
// cannot be written.
bool WriteReport(const std::string& target, const std::string& text);

}  // namespace app
