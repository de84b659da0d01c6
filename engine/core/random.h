#pragma once
// The running app's random generator (each app has its own, started from AppConfig::seed or from
// a fixed default, so a run never continues another's sequence). Deterministic across platforms and compilers: the
// distributions are our own, not the standard library's (whose results differ between vendors),
// so a seed replays the same game everywhere.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  // [min, max): the upper bound is excluded; equal bounds give the bound; min > max gives a value
  // in (max, min] as the bounds swap meaning.
  static int Range(int min, int max);
  // [min, max]: both ends included.
  static float Range(float min, float max);
  // 0 … 1, both ends included.
  static float Value();
  static uint32_t NextU32();
};

// A generator of its own, for systems that must not disturb the shared sequence (particles).
class Rng {
 public:
  explicit Rng(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  float Value();  // 0 … 1 inclusive
  float Range(float min, float max);
  int Range(int min, int max);

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace engine
