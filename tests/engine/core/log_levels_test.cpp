/*
 * Checks where a log line ends up: on standard output or standard error, in a LogCapture, or in a
 * log file that moves aside when full. The echo settings and the open log file belong to the whole
 * process, so a test that changes the echo puts it back, and TempDir closes the file. Tests that
 * compare file contents pass a fixed stamp and close the file before Read, which lets them match
 * whole texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/log_file.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they were written. A file that cannot be opened reads as an empty
// string, so a missing log shows up as a failed comparison.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Must be created inside a running test: the folder name uses current_test_info(), which is null
// elsewhere. The test's name keeps two tests out of each other's folder.
struct TempDir {
  fs::path path = fs::temp_directory_path() /
                  fs::path("sc_log_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() {
    // The seed can repeat from run to run, so a leftover folder is cleared first; otherwise new
    // lines would be appended to an old log.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    // Runs even when an ASSERT ends the test early, so the next test does not inherit a log open
    // in a deleted folder.
    CloseLogFile();
    fs::remove_all(path);
  }
};

TEST(LogLevels, InformationGoesToStandardOutputWarningsAndErrorsToStandardErrorWithTheirTag) {
  struct Case {
    LogLevel level;
    bool onStdout;
    std::string stream;  // what the stream shows
  };
  const Case cases[] = {
      {LogLevel::Info, true, "platform: haptics through browser vibration\n"},
      {LogLevel::Warn, false, "[warn] platform: haptics through browser vibration\n"},
      {LogLevel::Error, false, "[error] platform: haptics through browser vibration\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    log_detail::Write(c.level, "platform: haptics through browser vibration");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.onStdout ? out : err, c.stream) << LogLevelName(c.level);
    EXPECT_EQ(c.onStdout ? err : out, "") << LogLevelName(c.level) << " must not reach the other stream";
  }
}

TEST(LogLevels, QuietKeepsWarningsAndErrorsAndAReportOnStandardOutputMovesInformationAside) {
  SetLogEchoErrorsOnly();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  LogInfo("chatter");
  LogWarn("fell back");
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "[warn] fell back\n");
  SetLogEcho(true);

  SetLogInfoToStderr(true);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  LogInfo("data folder /tmp/x");
  out = testing::internal::GetCapturedStdout();
  err = testing::internal::GetCapturedStderr();
  SetLogInfoToStderr(false);
  EXPECT_EQ(out, "") << "standard output carries the report alone";
  // Information carries no tag, even on standard error.
  EXPECT_EQ(err, "data folder /tmp/x\n");
}

TEST(LogLevels, CapturesKeepTheLevelOfEachLine) {
  LogCapture log;
  LogInfo("a");
  LogWarnF("b {}", 2);
  LogError("c");
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[1].level, LogLevel::Warn);
  EXPECT_EQ(log.Lines()[1].text, "b 2");
  EXPECT_EQ(log.Warnings(), 1);
  EXPECT_EQ(log.Errors(), 1);
}

TEST(LogFile, EveryLineWithItsDateAndLevelEvenWhenTheStreamsAreSilent) {
  TempDir dir;
  const fs::path file = dir.path / "swingcut.log";
  ASSERT_TRUE(OpenLogFile({.path = file.string(), .stamp = [] { return std::string("2027-01-04 18:00:00"); }}));
  SetLogEcho(false);
  LogInfo("关卡配置不存在: 21");
  LogWarn("vsync is not available");
  LogError("Level/Level_9 not found");
  SetLogEcho(true);
  CloseLogFile();
  // The exact comparison below also shows that this line did not reach the closed file.
  LogInfo("after the close");
  EXPECT_EQ(Read(file),
            "2027-01-04 18:00:00 [info] 关卡配置不存在: 21\n"
            "2027-01-04 18:00:00 [warn] vsync is not available\n"
            "2027-01-04 18:00:00 [error] Level/Level_9 not found\n");
}

TEST(LogFile, AFullFileMovesAsideAndTheOldestBeyondTheKeptOnesIsDeleted) {
  TempDir dir;
  const fs::path file = dir.path / "swingcut.log";
  // Each line: "T [info] line N\n" = 16 bytes; three fit in 50.
  const LogFileConfig cfg{.path = file.string(), .maxBytes = 50, .keep = 2, .stamp = [] { return std::string("T"); }};
  ASSERT_TRUE(OpenLogFile(cfg));
  SetLogEcho(false);
  for (int i = 0; i < 10; ++i) LogInfoF("line {}", i);
  SetLogEcho(true);
  CloseLogFile();
  EXPECT_EQ(Read(file), "T [info] line 9\n");
  EXPECT_EQ(Read(file.string() + ".1"), "T [info] line 6\nT [info] line 7\nT [info] line 8\n");
  EXPECT_EQ(Read(file.string() + ".2"), "T [info] line 3\nT [info] line 4\nT [info] line 5\n");
  EXPECT_FALSE(fs::exists(file.string() + ".3")) << "only two older files are kept";

  // A later run appends to the live file and counts what is already in it.
  ASSERT_TRUE(OpenLogFile(cfg));
  SetLogEcho(false);
  LogInfo("line A");
  LogInfo("line B");
  LogInfo("line C");
  SetLogEcho(true);
  CloseLogFile();
  EXPECT_EQ(Read(file), "T [info] line C\n");
  EXPECT_EQ(Read(file.string() + ".1"), "T [info] line 9\nT [info] line A\nT [info] line B\n");
}

TEST(LogFile, AFolderThatCannotHoldTheFileLeavesTheStreamsWorking) {
  TempDir dir;
  testing::internal::CaptureStderr();
  // The "missing" folder was not created, so opening fails with a message on standard error.
  EXPECT_FALSE(OpenLogFile({.path = (dir.path / "missing" / "swingcut.log").string()}));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot be opened"), std::string::npos) << err;
  EXPECT_FALSE(LogFileOpen());
  LogCapture log;
  LogInfo("still logged");
  EXPECT_TRUE(log.Contains("still logged"));
}

}  // namespace
