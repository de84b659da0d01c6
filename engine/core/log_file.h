#pragma once
// The log file: every development log line (log.h), whatever the echo settings, appended as
// "YYYY-MM-DD HH:MM:SS [level] text" (local time). One file per process, kept small by rotation:
// when a line would take the file past `maxBytes`, the file becomes NAME.1 (NAME.1 becomes NAME.2
// and so on; the oldest beyond `keep` is deleted) and a fresh NAME starts. A player's bug report
// then carries the last runs' lines without the folder ever growing past (keep + 1) × maxBytes.
//
// A file that cannot be opened or rotated costs only the file: one line on standard error says so
// and the log goes on to the streams.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace engine {

struct LogFileConfig {
  std::string path;                    // the live file; older ones are PATH.1 … PATH.keep
  int64_t maxBytes = 512 * 1024;       // a line longer than this is still written whole, to a fresh file
  int keep = 3;                        // older files kept beside the live one
  std::function<std::string()> stamp;  // the time written on each line; empty: the local time now
};

// Opens (appending to) the file and sends every later line to it; replaces a file opened before.
// False when it cannot be opened (and the lines go on to the streams only).
bool OpenLogFile(const LogFileConfig& config);
// Stops writing to the file and closes it (also at the process's end).
void CloseLogFile();
bool LogFileOpen();

namespace log_file_detail {
void Append(LogLevel level, std::string_view text);
}

}  // namespace engine
