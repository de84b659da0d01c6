#pragma once
// The development log's last lines, kept in fixed memory so that code running where nothing may
// allocate or lock (a fatal-signal handler writing a crash report) can still read them. Every line
// the log writes is remembered here, cut to kLogHistoryLineBytes; the oldest goes first.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kLogHistoryLines = 40;
inline constexpr size_t kLogHistoryLineBytes = 240;

// The remembered lines, oldest first, errors prefixed "[error] " as on standard error.
std::vector<std::string> LogHistory();

// Async-signal-safe: copies the remembered lines, oldest first, one per '\n'-ended line, into
// `out` (at most `capacity` bytes, no terminating zero) and returns the bytes written. A line being
// written while this runs may come out cut or mixed; nothing else can go wrong.
size_t CopyLogHistory(char* out, size_t capacity);

namespace log_detail {
void Remember(bool error, const char* text, size_t size);
}

}  // namespace engine
