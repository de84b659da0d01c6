#include "engine/platform/frame_pacer.h"

#include <algorithm>

namespace engine {

bool FramePacer::Idle(double now) const {
  return static_ && now - lastInput_ >= static_cast<double>(config_.idleAfterSeconds);
}

double FramePacer::FrameInterval(double now) const {
  // A rate at or below zero would stall the loop: the slowest honoured rate is 1 frame a second.
  const float fps = Idle(now) ? config_.idleFps : config_.activeFps;
  return 1.0 / static_cast<double>(std::max(fps, 1.0f));
}

}  // namespace engine
