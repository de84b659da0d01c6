// A recording that asks one frame to hold a million events took 594 MB to read. One frame holds at
// most kMaxEventsPerFrame events, in one line or spread over many; more is a skipped line with its
// line number, refused before the line is parsed, and the rest of the recording still plays.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/platform/input_record.h"

using namespace engine;

namespace {

std::string FrameLine(int frame, size_t events) {
  std::string line = "{\"frame\":" + std::to_string(frame) + ",\"events\":[";
  for (size_t i = 0; i < events; ++i)
    line += std::string(i ? "," : "") + R"({"kind":"TouchMove","finger":0,"x":1,"y":2})";
  return line + "]}\n";
}

TEST(ReplayLimits, AFrameWithTooManyEventsIsSkippedNamingTheLine) {
  const std::string header = "{\"swingcutInput\":1,\"width\":720,\"height\":1280}\n";
  struct Case {
    const char* what;
    std::string text;
    size_t frame2Events;  // what frame 2 holds afterwards
    int skipped;
    const char* logged;
  };
  const Case cases[] = {
      {"a frame at the limit", header + FrameLine(2, kMaxEventsPerFrame) + FrameLine(3, 1), kMaxEventsPerFrame, 0, ""},
      {"a frame one past the limit", header + FrameLine(2, kMaxEventsPerFrame + 1) + FrameLine(3, 1), 0, 1,
       "line 2: more than 10000 events in one frame"},
      {"a million events in one frame", header + FrameLine(2, 1000000) + FrameLine(3, 1), 0, 1, "line 2: more than"},
      {"a frame filled past the limit over two lines",
       header + FrameLine(2, kMaxEventsPerFrame - 5) + FrameLine(2, 10) + FrameLine(3, 1), kMaxEventsPerFrame - 5, 1,
       "line 3: frame 2 would hold more than 10000 events"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    InputReplay r = InputReplay::Parse(c.text, "runs/big.input");
    const auto* frame2 = r.EventsOf(2);
    EXPECT_EQ(frame2 ? frame2->size() : 0u, c.frame2Events);
    ASSERT_NE(r.EventsOf(3), nullptr);  // the rest still plays
    EXPECT_EQ(r.skippedLines(), c.skipped);
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(std::string("runs/big.input ") + c.logged));
    }
  }
}

}  // namespace
