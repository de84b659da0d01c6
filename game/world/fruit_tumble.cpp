#include "game/world/fruit_tumble.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace game {

namespace {

// A well-mixed 64-bit value from a position's bits (splitmix64 finaliser over the three floats).
uint64_t Hash(const engine::Vec3& p) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 3; ++i) {
    uint32_t bits = 0;
    std::memcpy(&bits, &p[i], sizeof bits);
    h ^= bits + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
  }
  return h;
}

// The next value in 0 … 1 from the hash state.
float Next(uint64_t& h) {
  h ^= h >> 12;
  h ^= h << 25;
  h ^= h >> 27;
  return static_cast<float>((h * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

void FruitTumble::Start() {
  auto* body = GetComponent<engine::Rigidbody>();
  if (!body) return;  // a fruit shown outside the finale has nothing to tumble with
  uint64_t h = Hash(transform().position());
  // A random axis: a point on the sphere from two uniform draws.
  const float z = 2 * Next(h) - 1;
  const float a = 6.2831853f * Next(h);
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  const engine::Vec3 axis(r * std::cos(a), r * std::sin(a), z);
  body->angularVelocity = axis * (minSpin + (maxSpin - minSpin) * Next(h));
  body->drag = minDrag + (maxDrag - minDrag) * Next(h);
}

void FruitTumble::Describe() {
  engine::ComponentRegistry::Get()
      .Register<FruitTumble>("FruitTumble")
      .Field("minSpin", &FruitTumble::minSpin)
      .Field("maxSpin", &FruitTumble::maxSpin)
      .Field("minDrag", &FruitTumble::minDrag)
      .Field("maxDrag", &FruitTumble::maxDrag);
}

}  // namespace game
