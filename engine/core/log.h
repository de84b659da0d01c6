#pragma once
// Development log: information and error lines, written to standard error exactly as given (UTF-8
// passes through untouched, so the game's Chinese lines come out unchanged). Tests capture the lines
// with LogCapture instead of reading standard error.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

namespace log_detail {
void Write(LogLevel level, std::string_view text);
}

// One line; no level prefix is added to the text itself, so game lines stay byte-exact.
inline void LogInfo(std::string_view text) { log_detail::Write(LogLevel::Info, text); }
inline void LogError(std::string_view text) { log_detail::Write(LogLevel::Error, text); }

template <class... A> void LogInfoF(fmt::format_string<A...> f, A&&... args) {
  LogInfo(fmt::format(f, std::forward<A>(args)...));
}
template <class... A> void LogErrorF(fmt::format_string<A...> f, A&&... args) {
  LogError(fmt::format(f, std::forward<A>(args)...));
}

// Silences standard error (for noisy benchmarks).
void SetLogEcho(bool echo);
// Standard error gets the error lines only (--quiet: chatter off, failures still said).
void SetLogEchoErrorsOnly();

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
  void Clear() { lines_.clear(); }

 private:
  friend void log_detail::Write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
};

}  // namespace engine
