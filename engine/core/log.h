#pragma once
// Development log: information, warning and error lines, kept apart by level. The text of a line is
// written exactly as given (UTF-8 passes through untouched, so the game's Chinese lines come out
// unchanged); where it goes depends on its level:
//   - information on standard output (a page's console.log), or on standard error when standard
//     output carries something else (a report written to "-");
//   - warnings and errors on standard error, after "[warn] " or "[error] " (a page's console.warn
//     and console.error);
//   - every line, whatever the echo settings, in the log file when one is open (log_file.h), with
//     its date and level.
// Tests capture the lines with LogCapture instead of reading the streams.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warn, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

namespace log_detail {
void Write(LogLevel level, std::string_view text);
}

// One line; no level prefix is added to the text itself, so game lines stay byte-exact.
inline void LogInfo(std::string_view text) { log_detail::Write(LogLevel::Info, text); }
// Something went wrong that the program worked around (a fallback, a retry, a skipped extra).
inline void LogWarn(std::string_view text) { log_detail::Write(LogLevel::Warn, text); }
// Something the player or the run lost, or a file that could not be used.
inline void LogError(std::string_view text) { log_detail::Write(LogLevel::Error, text); }

template <class... A> void LogInfoF(fmt::format_string<A...> f, A&&... args) {
  LogInfo(fmt::format(f, std::forward<A>(args)...));
}
template <class... A> void LogWarnF(fmt::format_string<A...> f, A&&... args) {
  LogWarn(fmt::format(f, std::forward<A>(args)...));
}
template <class... A> void LogErrorF(fmt::format_string<A...> f, A&&... args) {
  LogError(fmt::format(f, std::forward<A>(args)...));
}

// The level's tag as the streams and the log file write it: "info", "warn", "error".
std::string_view LogLevelName(LogLevel level);

// Silences both streams (for noisy benchmarks); the log file still gets every line.
void SetLogEcho(bool echo);
// The streams get warnings and errors only (--quiet: chatter off, failures still said).
void SetLogEchoErrorsOnly();
// Information lines go to standard error instead of standard output (standard output carries a
// report or other data a script reads).
void SetLogInfoToStderr(bool toStderr);

// While it lives, lines written on this thread go nowhere (not even the log file). For a worker
// doing work ahead of time that the frame thread will redo and report if it fails: the log itself
// belongs to the frame thread and is not safe to write from two threads.
class LogSilencedOnThisThread {
 public:
  LogSilencedOnThisThread();
  ~LogSilencedOnThisThread();
  LogSilencedOnThisThread(const LogSilencedOnThisThread&) = delete;
  LogSilencedOnThisThread& operator=(const LogSilencedOnThisThread&) = delete;

 private:
  bool before_;
};

// Collects every line written while it lives. Nested captures each see every line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  int Errors() const;
  int Warnings() const;
  void Clear() { lines_.clear(); }

 private:
  friend void log_detail::Write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
};

}  // namespace engine
