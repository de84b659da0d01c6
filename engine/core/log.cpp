/*
 * Lines of all levels meet in log_detail::Write, which hands them to the history, the live
 * captures and the log file, and last to a stream if the echo flags allow. The thread's silence
 * flag is tested before all of these. LogCapture objects keep themselves in a shared list while
 * they live; the echo flags are shared by the whole process.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log_file.h"
#include "engine/core/log_history.h"

namespace engine {
namespace {
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
bool g_echo = true;
bool g_echoErrors = true;
bool g_infoToStderr = false;
thread_local bool t_silenced = false;
}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void log_detail::Write(LogLevel level, std::string_view text) {
  if (t_silenced) return;
  Remember(level == LogLevel::Error, text.data(), text.size());
  for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text)});
  log_file_detail::Append(level, text);
  const bool info = level == LogLevel::Info;
  // Only the streams depend on the echo flags, so this test comes after the other destinations
  // have the line. After SetLogEchoErrorsOnly, information returns here while a warning goes on.
  if (info ? !g_echo : !g_echoErrors) return;
  if (info) {
    std::FILE* out = g_infoToStderr ? stderr : stdout;
    std::fprintf(out, "%.*s\n", static_cast<int>(text.size()), text.data());
    // Line by line, so the information and the error stream stay in order where both are read.
    std::fflush(out);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", level == LogLevel::Warn ? "warn" : "error", static_cast<int>(text.size()),
               text.data());
}

void SetLogEcho(bool echo) { g_echo = g_echoErrors = echo; }
void SetLogEchoErrorsOnly() {
  g_echo = false;
  g_echoErrors = true;
}
void SetLogInfoToStderr(bool toStderr) { g_infoToStderr = toStderr; }

// The earlier flag is kept for the destructor, so when guards nest, the end of the inner one
// leaves the thread silenced.
LogSilencedOnThisThread::LogSilencedOnThisThread() : before_(t_silenced) { t_silenced = true; }
LogSilencedOnThisThread::~LogSilencedOnThisThread() { t_silenced = before_; }

LogCapture::LogCapture() { Captures().push_back(this); }
// Removal is by address, so captures may end in any order; a pointer left behind would make Write
// append to a destroyed object.
LogCapture::~LogCapture() {
  auto& c = Captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds 1.
int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

int LogCapture::Errors() const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

int LogCapture::Warnings() const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [](const LogLine& l) { return l.level == LogLevel::Warn; }));
}

}  // namespace engine
