#include "engine/platform/frame_pacer.h"

#include <algorithm>

namespace engine {

bool FramePacer::Idle(double now) const {
  return static_ && now - lastInput_ >= static_cast<double>(config_.idleAfterSeconds);
}

double FramePacer::FrameInterval(double now) const {
  // A rate at or below zero would stall the loop: the slowest honoured rate is 1 frame a second.
  float fps = config_.activeFps;
  if (atRest_) fps = std::min(fps, config_.restFps);
  if (Idle(now)) fps = std::min(fps, config_.idleFps);
  return 1.0 / static_cast<double>(std::max(fps, 1.0f));
}

}  // namespace engine
