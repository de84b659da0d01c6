/*
 * Checks the limits of random ranges, the replay of a seed, and what a log capture keeps. The
 * random tests set the seed first, so they draw the same numbers each run.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"

using namespace engine;

namespace {

TEST(RandomNumbers, IntegerRangesExcludeTheUpperBoundFloatRangesIncludeBoth) {
  Random::Seed(3);
  std::set<int> seen;
  // With 2000 draws from three possible values, a value missing from the set means the range
  // really leaves it out, not bad luck.
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    seen.insert(v);
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    float u = Random::Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  // A range whose ends are equal gives that value back, although an integer range normally
  // excludes its upper end.
  EXPECT_EQ(Random::Range(7, 7), 7);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomNumbers, TheSameSeedReplaysTheSameSequence) {
  Random::Seed(99);
  std::vector<uint32_t> a;
  for (int i = 0; i < 10; ++i) a.push_back(Random::NextU32());
  Random::Seed(99);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::NextU32(), a[static_cast<size_t>(i)]);
}

TEST(DevelopmentLog, LinesAreCapturedByteForByteIncludingChinese) {
  LogCapture log;
  LogInfo("关卡配置不存在: 21");
  LogErrorF("missing {}", "Level/Level_9");
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "关卡配置不存在: 21");
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
  // The info line is captured too but does not add to the error count.
  EXPECT_EQ(log.Errors(), 1);
}

}  // namespace
