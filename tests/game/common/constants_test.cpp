// The money counter's number format, the time format and the array log line.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/core/log.h"
#include "game/common/constants.h"

namespace {

struct NumCase {
  int num;
  const char* text;
};

// The unit is chosen before rounding, so 999999 becomes 999.999 and prints as 1000.0K, not 1.0M.
// An exact half goes up: 1.25 gives 1.3M. Negative numbers lie below the first bound and keep all
// their digits.
class FormatNumBounds : public ::testing::TestWithParam<NumCase> {};

TEST_P(FormatNumBounds, WritesOneDecimalAboveEachBound) {
  EXPECT_EQ(game::G::FormatNum(GetParam().num), GetParam().text);
}

// The bounds sit one above the round numbers: 1000 and 1000000 still take the lower form.
INSTANTIATE_TEST_SUITE_P(Counter, FormatNumBounds,
                         ::testing::Values(NumCase{999, "999"}, NumCase{1000, "1000"}, NumCase{1001, "1.0K"},
                                           NumCase{1500, "1.5K"}, NumCase{999999, "1000.0K"},
                                           NumCase{1000000, "1000.0K"}, NumCase{1000001, "1.0M"},
                                           NumCase{1250000, "1.3M"}, NumCase{1000000000, "1000.0M"},
                                           NumCase{1000000001, "1.0B"}, NumCase{INT_MAX, "2.1B"}, NumCase{0, "0"},
                                           NumCase{-5, "-5"}, NumCase{-1500000, "-1500000"}));

// Minutes do not roll over into hours: 3600 is 60 minutes and 0 seconds, while 75 is 1 minute and
// 15.
TEST(FormatTime, MinutesAndSecondsWithTwoDigitsEach) {
  EXPECT_EQ(game::G::FormatTime(59), "00:59");
  EXPECT_EQ(game::G::FormatTime(61), "01:01");
  EXPECT_EQ(game::G::FormatTime(75), "01:15");
  EXPECT_EQ(game::G::FormatTime(3600), "60:00");
}

// An empty label drops the "a: " prefix as well, and an empty array leaves a single blank between
// the brackets. Each call makes one log entry.
TEST(DebugArray, OneLineWithSingleBlanks) {
  engine::LogCapture log;
  game::G::DebugArray(std::vector<int>{1, 2}, "a");
  game::G::DebugArray(std::vector<int>{}, "");
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "a: [ 1 2 ]");
  EXPECT_EQ(log.Lines()[1].text, "[ ]");
}

}  // namespace
