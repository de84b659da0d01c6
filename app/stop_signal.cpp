/*
 * Latches the number of the latest SIGTERM or SIGINT in a sig_atomic_t, a type that handlers may
 * write, for polling.
 */
#include "app/stop_signal.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnStopSignal(int number) { g_signal = number; }

}  // namespace

void CatchStopSignals() {
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
}

int StopSignal() { return g_signal; }

void ClearStopSignal() { g_signal = 0; }

}  // namespace app
