#pragma once
// Plain sweeps of a finger: steady left-right slides that do not aim, given as a function of game
// time so that the same sweep can be played at any frame rate. They stand for what a player does
// in the finale (and along the road) without looking for anything in particular.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math.h"

namespace world_test {

struct PlainSweep {
  const char* name = "";
  float halfPeriod = 0.4f;  // seconds from one side to the other
  float amplitude = 0.3f;   // half the slide, in screen widths (0.3: the arm swings ±54°)
  float hold = 0;           // seconds the finger rests at each side before coming back

  // The finger's horizontal offset from where it went down, in screen widths, `t` seconds after.
  // It starts in the middle, moving right.
  float Offset(double t) const {
    const double leg = halfPeriod + hold;  // one side to the other, the pause included
    // Phase shifted by a quarter so that t = 0 is the middle of a slide.
    double u = std::fmod(t + 0.5 * halfPeriod, 2 * leg);
    const float sign = u < leg ? 1.0f : -1.0f;  // right-going leg, then left-going
    if (u >= leg) u -= leg;
    const float s = u < halfPeriod ? static_cast<float>(u / halfPeriod) : 1.0f;
    return sign * amplitude * (2 * s - 1);
  }
};

// The sweeps the tests and the measurements use: slow to quick, narrow to wide, with pauses.
inline constexpr PlainSweep kPlainSweeps[] = {
    {"slow", 0.7f, 0.3f, 0},  {"steady", 0.45f, 0.3f, 0},          {"quick", 0.25f, 0.25f, 0},
    {"wide", 0.6f, 0.42f, 0}, {"with pauses", 0.35f, 0.3f, 0.25f},
};

}  // namespace world_test
