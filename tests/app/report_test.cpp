// The run report's timing part: summaries with the worst frame, the counts of frames over the 60 Hz
// and 30 Hz budgets, the finale apart only when there was one (its triangles and particles only when
// its frames were drawn), and the game's part merged in.
#include "app/report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(Report, TimingSummariesCountSlowFrames) {
  app::FrameTimes t;
  for (double ms : {5.0, 10.0, 20.0, 40.0, 8.0}) {
    t.sim.Add(ms / 4);
    t.render.Add(ms * 3 / 4);
    t.frame.Add(ms);
  }
  const auto r = nlohmann::json::parse(app::BuildReport(5, 0.1, t, R"({"levels": [{"level": 1}]})"));
  EXPECT_EQ(r["frames"], 5);
  EXPECT_EQ(r["levels"][0]["level"], 1);
  EXPECT_NEAR(r["msPerFrame"]["frame"]["median"].get<double>(), 10.0, engine::FrameStats::kFineStep);
  EXPECT_DOUBLE_EQ(r["msPerFrame"]["frame"]["worst"].get<double>(), 40.0);
  EXPECT_DOUBLE_EQ(r["msPerFrame"]["render"]["worst"].get<double>(), 30.0);
  EXPECT_EQ(r["framesOver16_7ms"], 2);
  EXPECT_EQ(r["framesOver33ms"], 1);
  EXPECT_FALSE(r.contains("finale"));
  EXPECT_FALSE(r.contains("interactiveUnixMs"));

  t.finaleSim.Add(3.0);
  t.finaleFrame.Add(36.0);
  t.interactiveUnixMs = 1234;
  const auto f = nlohmann::json::parse(app::BuildReport(5, 0.1, t, ""));
  EXPECT_EQ(f["finale"]["frames"], 1);
  EXPECT_EQ(f["finale"]["framesOver33ms"], 1);
  EXPECT_DOUBLE_EQ(f["finale"]["frame"]["worst"].get<double>(), 36.0);
  EXPECT_EQ(f["interactiveUnixMs"], 1234);
}

TEST(Report, TheFinalesParticlesShowOnlyWhenItsFramesWereDrawn) {
  app::FrameTimes t;
  t.finaleFrame.Add(20.0);
  t.finaleParticlesPeak = 1194;
  t.finaleParticleScreensPeak = 0.6f;
  t.finaleParticleScreensAsSimulatedPeak = 2.4449f;
  EXPECT_FALSE(nlohmann::json::parse(app::BuildReport(1, 0.1, t, ""))["finale"].contains("particles"))
      << "a headless run that drew nothing has no particles to report";
  t.finaleFramesDrawn = 1;
  const auto r = nlohmann::json::parse(app::BuildReport(1, 0.1, t, ""));
  EXPECT_EQ(r["finale"]["particles"]["peak"], 1194);
  EXPECT_DOUBLE_EQ(r["finale"]["particles"]["peakScreens"].get<double>(), 0.6);
  EXPECT_DOUBLE_EQ(r["finale"]["particles"]["peakScreensAsSimulated"].get<double>(), 2.44);
}

}  // namespace
