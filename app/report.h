#pragma once
// The run report: one JSON object with the build it came from ("version", "buildType"), what the
// run played and how fast it ran.
#include <cstdint>
#include <string>

#include "engine/core/frame_stats.h"

namespace app {

// Bounded summaries (memory stays flat however long the loop runs). `render` is everything after
// the simulation, including the buffer swap or the finish where the renderer's work really happens;
// `frame` is the two together.
struct FrameTimes {
  engine::FrameStats sim;
  engine::FrameStats render;
  engine::FrameStats frame;
  // The same for the frames of levels' finales (fruit flying), the heaviest part of a level.
  engine::FrameStats finaleSim;
  engine::FrameStats finaleFrame;
  // Triangles of the finale's drawn frames (what a software renderer's submitting thread pays
  // for): the most in one frame, and their sum over `finaleFramesDrawn`.
  int64_t finaleTrianglesPeak = 0;
  int64_t finaleTrianglesSum = 0;
  int64_t finaleFramesDrawn = 0;
  // The finale's particles at their most in one drawn frame: how many, and the blended screen
  // their quads cover (in screens, overlaps counted each time) as drawn and as simulated.
  int finaleParticlesPeak = 0;
  float finaleParticleScreensPeak = 0;
  float finaleParticleScreensAsSimulatedPeak = 0;
  // Wall-clock time (ms since the Unix epoch) at which the first frame of the first scene after the
  // launch scene had been drawn and shown; 0 when none was. Benchmarks subtract their own exec time.
  int64_t interactiveUnixMs = 0;
  // That frame's time, and the shader programs linked and draw states first drawn from it to the end
  // of the run (what stalls a software renderer's frames; -1 without a drawn play screen).
  double interactiveFrameMs = 0;
  int programsLinkedInPlay = -1;
  int drawStatesBuiltInPlay = -1;
  // Window: frames that drew and were shown (a screen at rest skips unchanged ones); -1 headless.
  int64_t framesDrawn = -1;
  double lastFrameMs = 0;  // the loop's own: the frame just run
};

// `gameJson` is the game's own part ("levels", "events") as JSON text of an object; may be empty.
std::string BuildReport(long long frames, double wallSeconds, const FrameTimes& times, const std::string& gameJson);
// "-" writes to standard output. Returns false (and says why on standard error) when the file
// cannot be written.
bool WriteReport(const std::string& target, const std::string& text);

}  // namespace app
