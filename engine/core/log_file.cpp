#include "engine/core/log_file.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Process-wide like the streams it sits beside: the log outlives every app of the process.
struct LogFileState {
  LogFileConfig config;
  std::unique_ptr<std::FILE, FileCloser> file;
  int64_t size = 0;
  bool writing = false;  // a line about the file's own trouble must not recurse into it
};

LogFileState& RunLogFile() {
  static LogFileState s;
  return s;
}

std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string Numbered(const std::string& path, int n) { return path + "." + std::to_string(n); }

bool Open(LogFileState& s) {
  s.file.reset(std::fopen(s.config.path.c_str(), "ab"));
  if (!s.file) return false;
  std::error_code ec;
  const auto size = fs::file_size(s.config.path, ec);
  s.size = ec ? 0 : static_cast<int64_t>(size);
  return true;
}

// NAME.keep goes, every NAME.n moves up one, NAME becomes NAME.1, and a fresh NAME opens.
bool Rotate(LogFileState& s) {
  s.file.reset();
  const std::string& path = s.config.path;
  std::error_code ec;
  if (s.config.keep <= 0) {
    fs::remove(path, ec);
  } else {
    fs::remove(Numbered(path, s.config.keep), ec);
    for (int n = s.config.keep - 1; n >= 1; --n)
      if (fs::exists(Numbered(path, n), ec)) fs::rename(Numbered(path, n), Numbered(path, n + 1), ec);
    fs::rename(path, Numbered(path, 1), ec);
  }
  return Open(s);
}

}  // namespace

bool OpenLogFile(const LogFileConfig& config) {
  LogFileState& s = RunLogFile();
  s.config = config;
  if (Open(s)) return true;
  std::fprintf(stderr, "[warn] log: %s cannot be opened for writing; the log goes to the console only\n",
               config.path.c_str());
  return false;
}

void CloseLogFile() { RunLogFile().file.reset(); }
bool LogFileOpen() { return RunLogFile().file != nullptr; }

void log_file_detail::Append(LogLevel level, std::string_view text) {
  LogFileState& s = RunLogFile();
  if (!s.file || s.writing) return;
  s.writing = true;
  const std::string stamp = s.config.stamp ? s.config.stamp() : LocalStamp();
  const std::string_view name = LogLevelName(level);
  const int64_t bytes = static_cast<int64_t>(stamp.size() + name.size() + text.size() + 5);
  if (s.size > 0 && s.size + bytes > s.config.maxBytes && !Rotate(s)) {
    std::fprintf(stderr, "[warn] log: %s could not be started afresh; the log goes to the console only\n",
                 s.config.path.c_str());
    s.writing = false;
    return;
  }
  std::fprintf(s.file.get(), "%s [%.*s] %.*s\n", stamp.c_str(), static_cast<int>(name.size()), name.data(),
               static_cast<int>(text.size()), text.data());
  // Flushed per line: the lines a crash leaves are the ones a bug report needs.
  std::fflush(s.file.get());
  s.size += bytes;
  s.writing = false;
}

}  // namespace engine
