#include "engine/core/frame_stats.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using engine::FrameStats;

FrameStats Of(const std::vector<double>& ms) {
  FrameStats s;
  for (double v : ms) s.Add(v);
  return s;
}

TEST(FrameStats, EmptyReadsZero) {
  FrameStats s;
  EXPECT_EQ(s.count(), 0);
  EXPECT_EQ(s.median(), 0);
  EXPECT_EQ(s.p99(), 0);
  EXPECT_EQ(s.worst(), 0);
}

TEST(FrameStats, QuantilesWithinOneBinOfTheExactValue) {
  struct Case {
    std::vector<double> ms;
    double median, p99;
    double tolerance;
  };
  std::vector<double> ramp;  // 1..100 ms: nearest rank puts the median at 50, p99 at 99
  for (int i = 1; i <= 100; ++i) ramp.push_back(i);
  std::vector<double> spikes(990, 4.0);  // 1 % slow frames just reach p99
  spikes.insert(spikes.end(), 10, 250.0);
  const Case cases[] = {
      {{7.3}, 7.3, 7.3, FrameStats::kFineStep},
      {ramp, 50, 99, FrameStats::kFineStep},
      {spikes, 4.0, 4.0, FrameStats::kFineStep},
      {{1, 2, 3, 400, 500}, 3, 500, FrameStats::kCoarseStep},
  };
  for (const Case& c : cases) {
    FrameStats s = Of(c.ms);
    EXPECT_NEAR(s.median(), c.median, c.tolerance) << c.ms.size() << " frames";
    EXPECT_NEAR(s.p99(), c.p99, c.tolerance) << c.ms.size() << " frames";
  }
  // One more slow frame in a thousand moves p99 onto the spikes.
  FrameStats s = Of(spikes);
  s.Add(250.0);
  s.Add(250.0);
  EXPECT_NEAR(s.p99(), 250.0, FrameStats::kCoarseStep);
}

TEST(FrameStats, WorstAndBudgetCountsAreExact) {
  FrameStats s = Of({16.6, 16.7, 16.8, 33.3, 33.4, 2500.0, 5.0});
  EXPECT_EQ(s.count(), 7);
  EXPECT_DOUBLE_EQ(s.worst(), 2500.0);
  EXPECT_EQ(s.over16(), 5);  // 16.6 is under 1000/60, 16.7 over it
  EXPECT_EQ(s.over33(), 2);  // 33.3 is under 2000/60, 33.4 over it
  // A frame beyond the last bin reports as itself, not as the bin's edge.
  EXPECT_DOUBLE_EQ(s.Quantile(1.0), 2500.0);
  EXPECT_NEAR(s.total(), 16.6 + 16.7 + 16.8 + 33.3 + 33.4 + 2500.0 + 5.0, 1e-9);
}

TEST(FrameStats, BadTimesCountAsInstant) {
  FrameStats s = Of({-3.0, std::numeric_limits<double>::quiet_NaN(), 2.0});
  EXPECT_EQ(s.count(), 3);
  EXPECT_NEAR(s.median(), 0.0, FrameStats::kFineStep);
  EXPECT_DOUBLE_EQ(s.worst(), 2.0);
}

}  // namespace
