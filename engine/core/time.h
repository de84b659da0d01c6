#pragma once
// Game time as the frame loop sees it. Read anywhere through the static accessors; they describe
// the frame being run (inside a fixed step, DeltaTime is the fixed step, as physics code expects).
#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0;          // scaled, clamped to kMaxDeltaTime
  float unscaledDeltaTime = 0;  // clamped, not scaled
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  double time = 0;          // sum of scaled frame times since start
  double unscaledTime = 0;  // sum of unscaled frame times
  double fixedTime = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float TimeScale();
  static void SetTimeScale(float scale);
  static double Now();          // game time (scaled)
  static double UnscaledNow();  // real time; equals the sum of frame times in fixed-frame mode
  static int64_t FrameCount();
};

}  // namespace engine
