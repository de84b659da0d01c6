#pragma once
// A short report when the game dies of a fatal signal (a crash: SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT), so the player has something to send. The report goes into the data folder as
// "crash-report.txt": version and build, the signal, a backtrace of the thread that crashed and the
// development log's last lines; its path is printed on standard error. The next start says once
// that the last run crashed and where the report is, then renames it "crash-report-seen.txt" (the
// report before it is replaced), so it is mentioned once and still there to send.
//
// The handler runs on a stack of its own (a stack overflow leaves none), allocates nothing, writes
// with plain system calls, and then lets the signal end the process as it would have, so the exit
// status and a core dump are those of the crash.
#include <string>

namespace app {

inline constexpr const char* kCrashReportName = "crash-report.txt";
inline constexpr const char* kCrashReportSeenName = "crash-report-seen.txt";

// Installs the handlers; the report will be written into `dataFolder`. Call once, early.
void InstallCrashReport(const std::string& dataFolder);

// The sentence to show when an earlier run left a report in `dataFolder` (and renames it), or empty.
std::string TakeEarlierCrashReport(const std::string& dataFolder);

}  // namespace app
