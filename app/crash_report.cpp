/*
 * Turns a fatal signal into a report file in the data folder, and on a later start into a sentence
 * for the player. Installation does the work that needs memory: it fills one static state,
 * publishes it through a global pointer and only then registers the handler. The handler reads
 * that state, writes the report piece by piece and raises the signal again with its default
 * action.
 */
#include "app/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "app/version.h"
#include "engine/core/log_history.h"

namespace app {

namespace {

// Everything the handler needs, made before any crash: it may not allocate.
struct CrashState {
  char path[4096] = {};
  char header[512] = {};
  std::vector<char> altStack;
  std::vector<char> logCopy;
};
CrashState* g_state = nullptr;  // set once by InstallCrashReport, read only by the handler

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Goes on after a short write and retries one that a signal interrupted; any other failure drops
// the rest of the text, since the handler has nowhere to report it.
void Put(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

// Fills the buffer from its end, so no reversing is needed: 11 puts '1' at index 22 and at 21, and
// the text starts at 21. The do loop makes 0 print as "0", and stopping at index 1 keeps a place
// for the minus sign.
void PutNumber(int fd, long value) {
  char digits[24];
  int i = sizeof digits - 1;
  digits[i] = 0;
  const bool negative = value < 0;
  unsigned long v = negative ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
  do {
    digits[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0 && i > 1);
  if (negative) digits[--i] = '-';
  Put(fd, digits + i);
}

const char* SignalName(int number) {
  switch (number) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (aborted)";
    default: return "a fatal signal";
  }
}

extern "C" void OnFatalSignal(int number) {
  if (g_state) {
    // O_TRUNC replaces a report that no start has picked up yet.
    const int fd = ::open(g_state->path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      Put(fd, g_state->header);
      Put(fd, "signal: ");
      PutNumber(fd, number);
      Put(fd, " ");
      Put(fd, SignalName(number));
      Put(fd, "\nunix time: ");
      PutNumber(fd, static_cast<long>(std::time(nullptr)));
      Put(fd, "\n\nbacktrace:\n");
      // On a deeper stack only the innermost 64 frames are listed.
      void* frames[64];
      const int depth = ::backtrace(frames, 64);
      ::backtrace_symbols_fd(frames, depth, fd);
      Put(fd, "\nlast log lines:\n");
      // The buffer got its full size at installation, so the history is copied without allocating.
      const size_t used = engine::CopyLogHistory(g_state->logCopy.data(), g_state->logCopy.size());
      for (size_t off = 0; off < used;) {
        const ssize_t n = ::write(fd, g_state->logCopy.data() + off, used - off);
        if (n <= 0) break;
        off += static_cast<size_t>(n);
      }
      ::fsync(fd);
      ::close(fd);
      Put(STDERR_FILENO, "swingcut: the game crashed (");
      Put(STDERR_FILENO, SignalName(number));
      Put(STDERR_FILENO, "); a report is in ");
      Put(STDERR_FILENO, g_state->path);
      Put(STDERR_FILENO, "\n");
    } else {
      Put(STDERR_FILENO, "swingcut: the game crashed, and the crash report could not be written to ");
      Put(STDERR_FILENO, g_state->path);
      Put(STDERR_FILENO, "\n");
    }
  }
  // The default action, so the process ends with this signal (status, core dump) as without us.
  ::signal(number, SIG_DFL);
  ::raise(number);
}

}  // namespace

void InstallCrashReport(const std::string& dataFolder) {
  static CrashState state;  // lives until the process ends: the handler may run at any moment
  const std::string path = dataFolder + "/" + kCrashReportName;
  if (path.size() >= sizeof state.path) return;  // no report rather than one in the wrong place
  std::memcpy(state.path, path.c_str(), path.size() + 1);
  std::snprintf(state.header, sizeof state.header, "Swing Cut crash report\nversion: %s\nbuild: %s\n", Version(),
                BuildType().c_str());
  state.logCopy.assign(engine::kLogHistoryLines * (engine::kLogHistoryLineBytes + 1), 0);
  // The first backtrace loads the unwinder, which allocates: done here, not in the handler.
  void* warm[1];
  ::backtrace(warm, 1);

  // With SIGSTKSZ at 8192 this gives 98304 bytes. The vector must not be resized afterwards,
  // because the system keeps its address.
  state.altStack.assign(static_cast<size_t>(SIGSTKSZ) * 4 + 65536, 0);
  stack_t stack{};
  stack.ss_sp = state.altStack.data();
  stack.ss_size = state.altStack.size();
  ::sigaltstack(&stack, nullptr);

  // Set after every field is filled and before the first handler is registered, so the handler
  // cannot see a half-made state.
  g_state = &state;
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  // SA_RESETHAND restores the default action as the handler starts, so a second signal of the same
  // kind inside it ends the process instead of entering it again.
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int number : kSignals) ::sigaction(number, &action, nullptr);
}

std::string TakeEarlierCrashReport(const std::string& dataFolder) {
  const std::string report = dataFolder + "/" + kCrashReportName;
  if (::access(report.c_str(), F_OK) != 0) return {};
  const std::string seen = dataFolder + "/" + kCrashReportSeenName;
  // When the rename fails the report keeps its first name, so the sentence gives that path and the
  // next start will mention it again.
  if (std::rename(report.c_str(), seen.c_str()) != 0)
    return "the last run crashed; its report is " + report + " (please send it to the game's makers)";
  return "the last run crashed; its report is " + seen + " (please send it to the game's makers)";
}

}  // namespace app
