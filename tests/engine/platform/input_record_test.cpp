/*
 * Checks that recorded input replays exactly and that damaged recordings are handled line by line.
 * A live run injects touches and mouse events while a recorder writes them to a file; a second run
 * is fed from that file alone, and the journals of both are compared. The other tests give the
 * parser and loader broken, empty or missing input and look for the messages they log.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/platform/input_record.h"
#include "engine/platform/screen.h"
#include "tests/engine/core/temp_assets.h"

using namespace engine;

namespace {

// Writes what a game component would see of the input each frame, bit for bit.
class InputJournal : public Component {
 public:
  // Static, so the lines outlive the App and its component; RunFrames clears them so that two runs
  // do not mix.
  static inline std::vector<std::string> lines;
  void Update() override {
    const InputState& in = App::Current().input();
    std::string line = std::to_string(Time::FrameCount()) + ":";
    for (const Touch& t : in.touches()) {
      // The raw bits are journalled, so even a rounding error in a coordinate's last place makes
      // the runs differ.
      uint32_t x = 0, y = 0;
      std::memcpy(&x, &t.position.x, 4);
      std::memcpy(&y, &t.position.y, 4);
      line += " f" + std::to_string(t.fingerId) + "/" + std::to_string(static_cast<int>(t.phase)) + "@" +
              std::to_string(x) + "," + std::to_string(y);
    }
    if (in.GetMouseButtonDown()) line += " mouse-down";
    if (in.GetMouseButtonUp()) line += " mouse-up";
    lines.push_back(line);
  }
};

constexpr int kFrames = 40;

// One run of kFrames frames; a live run injects its input, a replayed one only what `attach` feeds.
std::vector<std::string> RunFrames(const std::function<void(App&)>& attach, bool live) {
  InputJournal::lines.clear();
  App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
  app.NewScene("input");
  CreateObject("journal")->AddComponent<InputJournal>();
  // Attached before the first step, so that frame 1 is already covered.
  attach(app);
  // Counts from 1 to agree with Time::FrameCount(): the entry at index 5 is frame 6.
  for (int frame = 1; frame <= kFrames; ++frame) {
    if (live) {
      InputState& in = app.input();
      // Finger 0 is down from frame 3 to 15, and finger 1 comes and is cancelled in between, so
      // the recording holds overlapping touches. The mouse follows once both are gone. The uneven
      // coordinates would expose a recorder that shortens its numbers.
      if (frame == 3) in.TouchDown(0, {100.123456f, 200.654321f});
      if (frame > 3 && frame < 15) in.TouchMove(0, {100.123456f + frame * 7.77f, 200.654321f - frame * 0.1f});
      if (frame == 8) in.TouchDown(1, {600.5f, 1000.25f});
      if (frame == 12) in.TouchCancel(1);
      if (frame == 15) in.TouchUp(0, {222.2f, 190.1f});
      if (frame == 20) in.MouseDown({1e-3f, 1279.999f});
      if (frame == 21) in.MouseUp({3.0f, 4.0f});
    }
    // Steps after the injection, so the journal sees the events in the frame they were meant for.
    app.Step();
  }
  return InputJournal::lines;
}

TEST(InputRecord, ARecordedRunReplaysToTheSameFrames) {
  testing_support::TempDir dir;
  const std::string file = dir.path() + "/run.input";
  // The live run's App is gone when RunFrames returns, so the file is read only after recording
  // has ended. A failed ASSERT leaves just the lambda; the run itself goes on.
  std::vector<std::string> live = RunFrames([&](App& app) { ASSERT_TRUE(AttachInputRecorder(app, file)); }, true);
  std::vector<std::string> replayed = RunFrames([&](App& app) { ASSERT_TRUE(AttachInputReplay(app, file)); }, false);
  EXPECT_EQ(replayed, live);
  // The run did see input (the comparison is not between two empty runs).
  EXPECT_NE(live[5], "6:");
}

TEST(InputRecord, ADamagedLineIsReportedWithTheFileAndLineAndTheRestStillPlays) {
  const std::string text =
      "{\"swingcutInput\":1,\"width\":720,\"height\":1280}\n"
      "{\"frame\":2,\"events\":[{\"kind\":\"TouchDown\",\"finger\":0,\"x\":10,\"y\":20}]}\n"
      "{\"frame\":3,\"events\":[{\"kind\":\"Wiggle\",\"finger\":0}]}\n"
      "not json at all\n"
      "{\"frame\":4,\"events\":[{\"kind\":\"TouchUp\",\"finger\":0,\"x\":10}]}\n"
      "{\"frame\":5,\"events\":[{\"kind\":\"TouchUp\",\"finger\":0,\"x\":10,\"y\":20}]}\n";
  LogCapture log;
  InputReplay r = InputReplay::Parse(text, "runs/broken.input");
  // The unknown kind, the text that is not JSON and the event without "y" each cost their own line
  // and nothing more.
  EXPECT_EQ(r.skippedLines(), 3);
  EXPECT_TRUE(log.Contains("runs/broken.input line 3: event 0 has an unknown kind \"Wiggle\""));
  EXPECT_TRUE(log.Contains("runs/broken.input line 4: not valid JSON"));
  EXPECT_TRUE(log.Contains("runs/broken.input line 5: event 0 needs numbers \"x\" and \"y\""));
  ASSERT_NE(r.EventsOf(2), nullptr);
  ASSERT_NE(r.EventsOf(5), nullptr);
  // The frame of a skipped line has no events at all, which shows as null rather than an empty
  // list.
  EXPECT_EQ(r.EventsOf(3), nullptr);
  EXPECT_EQ(r.width(), 720);
}

// A header whose size is text ("width":"720") used to abort on a JSON type error; it is now a
// skipped line with its number, and the frames after it still play.
TEST(InputRecord, AHeaderOfTheWrongKindIsSkippedAndTheFramesStillPlay) {
  LogCapture log;
  std::optional<InputReplay> r = InputReplay::Load(SC_TEST_FIXTURES "/damaged/replay_width_text.jsonl");
  ASSERT_TRUE(r);
  // The skipped header leaves the width at 0, so callers cannot count on a usable size.
  EXPECT_EQ(r->width(), 0);
  EXPECT_EQ(r->skippedLines(), 1);
  ASSERT_NE(r->EventsOf(3), nullptr);
  EXPECT_EQ(r->EventsOf(3)->size(), 1u);
  EXPECT_TRUE(log.Contains("replay_width_text.jsonl line 1: header \"width\""));
  // Nesting deep enough to exhaust the stack is refused as a line, not walked.
  InputReplay deep = InputReplay::Parse("{\"frame\":1,\"events\":" + std::string(100000, '[') + "]\n", "deep");
  EXPECT_EQ(deep.skippedLines(), 1);
  EXPECT_EQ(deep.frameCount(), 0u);
}

// A recording needs at least a header. Files with nothing but blank space and a folder's path all
// give an empty optional and a message naming the path.
TEST(InputRecord, AnEmptyFileOrAFolderIsNoRecording) {
  testing_support::TempDir dir;
  dir.Write("empty.input", "");
  dir.Write("blank.input", "\n  \n");
  LogCapture log;
  for (const std::string& file : {dir.path() + "/empty.input", dir.path() + "/blank.input", dir.path()}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(InputReplay::Load(file));
    EXPECT_TRUE(log.Contains(file));
  }
  dir.Write("idle.input", "{\"swingcutInput\":1,\"width\":720,\"height\":1280}\n");
  EXPECT_TRUE(InputReplay::Load(dir.path() + "/idle.input")) << "a run without input is still a recording";
}

TEST(InputRecord, MissingOrUnwritableFilesAreRefusedWithTheirName) {
  App app;
  LogCapture log;
  EXPECT_FALSE(AttachInputReplay(app, "/nonexistent/run.input"));
  EXPECT_FALSE(AttachInputRecorder(app, "/nonexistent/dir/run.input"));
  // One message for each refusal, carrying the path that was asked for.
  EXPECT_EQ(log.Count("/nonexistent/"), 2);
}

}  // namespace
