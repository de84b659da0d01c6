// The run's physics settings: gravity and the layer collision matrix. They belong to no scene, so
// they survive scene loads; every world reads them at each step. State of the running App.
#include <array>
#include <cassert>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/physics/detail/world.h"
#include "engine/physics/physics.h"

namespace engine {

namespace {

constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

struct Settings {
  Vec3 gravity = kDefaultGravity;
  // masks[a] bit b set: layers a and b collide. Kept symmetric.
  std::array<uint32_t, Physics::kLayerCount> masks;
  uint64_t version = 1;
  Settings() { masks.fill(Physics::kAllLayers); }
};

Settings& S() { return RunState<Settings>(); }

bool ValidLayer(int layer) { return layer >= 0 && layer < Physics::kLayerCount; }

}  // namespace

Vec3 Physics::gravity() { return S().gravity; }
void Physics::SetGravity(const Vec3& g) { S().gravity = g; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  assert(ValidLayer(a) && ValidLayer(b) && "layers are 0 … 31");
  if (!ValidLayer(a) || !ValidLayer(b)) {
    LogErrorF("Physics::IgnoreLayerCollision({}, {}): layers are 0 … 31; nothing changed", a, b);
    return;
  }
  auto& m = S().masks;
  if (ignore) {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  ++S().version;  // worlds re-filter their pairs at the next step
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (S().masks[a] & (1u << b)) == 0;
}

void Physics::ResetSettings() {
  S().gravity = kDefaultGravity;
  S().masks.fill(kAllLayers);
  ++S().version;
}

namespace physics_detail {

uint32_t LayerCollisionMask(int layer) { return ValidLayer(layer) ? S().masks[layer] : 0; }
uint64_t LayerMatrixVersion() { return S().version; }

bool LayerSetsCollide(uint32_t a, uint32_t b) { return (LayerSetMask(a) & b) != 0; }

uint32_t LayerSetMask(uint32_t layers) {
  const auto& masks = S().masks;
  uint32_t out = 0;
  for (uint32_t bits = layers; bits; bits &= bits - 1) out |= masks[static_cast<size_t>(__builtin_ctz(bits))];
  return out;
}

}  // namespace physics_detail
}  // namespace engine
