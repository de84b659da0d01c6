// A fatal signal leaves a report in the data folder: raised in a child process (the test's own
// process goes on), in each way a crash comes: a bad access raised as a signal, an abort, and a
// stack overflow, which leaves the handler no stack but its own. The child must still die of its
// signal, and the next start mentions the report once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/crash_report.h"
#include "app/version.h"
#include "engine/core/log.h"
#include "tests/engine/core/temp_assets.h"

namespace {

enum class Crash { RaisedSegv, Abort, StackOverflow };

// Deeper and deeper until the stack runs out; the frame is used so it cannot be folded away.
[[gnu::noinline]] int Recurse(int depth, volatile char* caller) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  *caller = frame[0];
  if (depth < 0) return 0;  // never: the stack ends long before the count wraps
  return Recurse(depth + 1, frame) + frame[0];
}

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CrashReport, AFatalSignalInAChildLeavesAReportAndTheChildStillDiesOfIt) {
  const struct {
    const char* what;
    Crash crash;
    int signal;
    const char* name;
  } cases[] = {
      {"SIGSEGV raised", Crash::RaisedSegv, SIGSEGV, "SIGSEGV"},
      {"abort()", Crash::Abort, SIGABRT, "SIGABRT"},
      {"a stack overflow", Crash::StackOverflow, SIGSEGV, "SIGSEGV"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      engine::SetLogEcho(false);
      app::InstallCrashReport(dir.path());
      engine::LogInfo("the line before the crash");
      engine::LogError("an error before the crash");
      if (c.crash == Crash::RaisedSegv) std::raise(SIGSEGV);
      if (c.crash == Crash::Abort) std::abort();
      if (c.crash == Crash::StackOverflow) {
        volatile char top = 0;
        std::_Exit(Recurse(0, &top));
      }
      std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    const std::string report = Slurp(dir.path() + "/" + app::kCrashReportName);
    ASSERT_FALSE(report.empty()) << "no report in " << dir.path();
    EXPECT_NE(report.find(std::string("version: ") + app::Version() + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("build: " + app::BuildType() + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("signal: " + std::to_string(c.signal) + " " + c.name), std::string::npos) << report;
    // The log's last lines, the newest last, errors marked as on standard error.
    const size_t logAt = report.find("last log lines:\n");
    ASSERT_NE(logAt, std::string::npos) << report;
    EXPECT_NE(report.find("the line before the crash\n[error] an error before the crash\n", logAt), std::string::npos)
        << report;
    const size_t traceAt = report.find("backtrace:\n");
    ASSERT_NE(traceAt, std::string::npos);
    int frames = 0;
    for (size_t at = report.find("[0x", traceAt); at != std::string::npos && at < logAt;
         at = report.find("[0x", at + 1))
      ++frames;
    EXPECT_GE(frames, 3) << report;

    // The next start mentions it once, and it stays there to send.
    const std::string first = app::TakeEarlierCrashReport(dir.path());
    EXPECT_NE(first.find(dir.path() + "/" + app::kCrashReportSeenName), std::string::npos) << first;
    EXPECT_EQ(Slurp(dir.path() + "/" + app::kCrashReportSeenName), report);
    EXPECT_EQ(app::TakeEarlierCrashReport(dir.path()), "");
  }
}

}  // namespace
