#include "engine/core/random.h"

#include "engine/core/run_state.h"

namespace engine {

// PCG32 (O'Neill): small state, good statistics, fully specified output.
void Rng::Seed(uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

uint32_t Rng::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

float Rng::Value() {
  // 24 bits over 2^24 - 1 so that 1.0 itself is reachable.
  return static_cast<float>(NextU32() >> 8) / static_cast<float>(0xFFFFFF);
}

float Rng::Range(float min, float max) { return min + (max - min) * Value(); }

int Rng::Range(int min, int max) {
  if (min == max) return min;
  bool swapped = min > max;
  int64_t lo = swapped ? max : min;
  int64_t hi = swapped ? min : max;
  auto span = static_cast<uint64_t>(hi - lo);
  uint64_t pick = NextU32() % span;
  // Swapped bounds give (max, min]: the excluded end stays the first argument's side.
  return swapped ? static_cast<int>(hi - static_cast<int64_t>(pick))
                 : static_cast<int>(lo + static_cast<int64_t>(pick));
}

namespace {
// The running app's (see run_state.h): every app starts the sequence afresh (from its seed, or
// from the default one), so a test's second app draws what a first app would.
struct SharedRng {
  Rng rng{0x5EED};
};
Rng& Shared() { return RunState<SharedRng>().rng; }
}  // namespace

void Random::Seed(uint64_t seed) { Shared().Seed(seed); }
int Random::Range(int min, int max) { return Shared().Range(min, max); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }
float Random::Value() { return Shared().Value(); }
uint32_t Random::NextU32() { return Shared().NextU32(); }

}  // namespace engine
