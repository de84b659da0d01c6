#pragma once
// SIGTERM and SIGINT for a headless run. A window run hears them through SDL (they arrive as its
// quit event); a headless run has no event queue, so without this a stop signal killed it at
// once: no report, and a frame's work cut off wherever it was. With the handlers installed the
// signal only raises a flag; the loop ends between two frames and the run closes as it would at
// its frame limit (the game pauses and saves, the report is written).
//
// The flag is process-wide by nature (a signal is), set only from the handler and read by the
// loop. CatchStopSignals may be called more than once; ClearStopSignal is for tests.
namespace app {

void CatchStopSignals();
// The number of the stop signal received since the handlers were installed, or 0.
int StopSignal();
void ClearStopSignal();

}  // namespace app
