#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log_history.h"

namespace engine {
namespace {
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
bool g_echo = true;
bool g_echoErrors = true;
}  // namespace

void log_detail::Write(LogLevel level, std::string_view text) {
  Remember(level == LogLevel::Error, text.data(), text.size());
  for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text)});
  if (level == LogLevel::Error ? !g_echoErrors : !g_echo) return;
  std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "[error] " : "", static_cast<int>(text.size()),
               text.data());
}

void SetLogEcho(bool echo) { g_echo = g_echoErrors = echo; }
void SetLogEchoErrorsOnly() {
  g_echo = false;
  g_echoErrors = true;
}

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
  auto& c = Captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

int LogCapture::Errors() const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

}  // namespace engine
