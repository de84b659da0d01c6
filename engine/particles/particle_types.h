#pragma once
// The value types a ParticleSystem is authored with: ranges drawn per particle, colour gradients,
// bursts and emitter shapes. JSON forms:
//
//   RangeFloat   5            a constant
//                [2, 8]       uniform between the two, both ends included
//   RangeColor   "#ffcc00ff"  a constant (any colour form)
//                ["#ff0000", [1, 1, 0, 0.5]]   a uniform blend between the two
//   Gradient     {"keys": [{"time": 0, "color": "#ffffffff"}, {"time": 1, "color": "#ffffff00"}]}
//   Burst        {"time": 0, "minCount": 20, "maxCount": 30, "cycles": 1, "interval": 0.1}
//   ParticleShape {"type": "Cone", "radius": 0.2, "angle": 25, "boxSize": [1, 1, 1]}
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"

namespace engine {

struct RangeFloat {
  float min = 0;
  float max = 0;
  RangeFloat() = default;
  RangeFloat(float constant) : min(constant), max(constant) {}
  RangeFloat(float lo, float hi) : min(lo), max(hi) {}
  // Always draws once, constant or not, so a particle's later values do not depend on whether an
  // earlier one is a range.
  float Sample(Rng& rng) const { return Lerp(min, max, rng.Value()); }
};

struct RangeColor {
  Color min{1};
  Color max{1};
  RangeColor() = default;
  RangeColor(const Color& constant) : min(constant), max(constant) {}
  RangeColor(const Color& a, const Color& b) : min(a), max(b) {}
  Color Sample(Rng& rng) const { return glm::mix(min, max, rng.Value()); }
};

struct GradientKey {
  float time = 0;  // 0 … 1 of a particle's life
  Color color{1};
};

// Linear between keys, holding the end keys' colours outside them; no keys: white.
struct Gradient {
  std::vector<GradientKey> keys;
  Color Evaluate(float t) const;
};

struct Burst {
  float time = 0;  // seconds into each cycle of the system
  int minCount = 30;
  int maxCount = 30;
  int cycles = 1;          // repetitions within a cycle of the system
  float interval = 0.01f;  // between repetitions
};

enum class ParticleShapeType { Sphere, Cone, Box };

// Where particles start and which way they go, in the system's local frame (+Z forward).
//   Sphere: inside the ball of `radius`, moving away from its centre.
//   Cone:   on the disc of `radius` at the base, moving along +Z spread up to `angle` degrees,
//           wider towards the rim (a point emitter with radius 0 spreads uniformly within it).
//   Box:    inside `boxSize` centred on the origin, moving along +Z.
struct ParticleShape {
  ParticleShapeType type = ParticleShapeType::Cone;
  float radius = 1;
  float angle = 25;
  Vec3 boxSize{1};
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmittingAndClear, StopEmitting };

template <> struct Codec<RangeFloat> : PlainCopy<RangeFloat> {
  static void Load(RangeFloat& value, const DataNode& node, LoadContext& ctx);
  static std::string Kind() { return "float or [min, max]"; }
};

template <> struct Codec<RangeColor> : PlainCopy<RangeColor> {
  static void Load(RangeColor& value, const DataNode& node, LoadContext& ctx);
  static std::string Kind() { return "colour or [colour, colour]"; }
};

// Registers the records and enums above (InstallParticles does).
void RegisterParticleRecords();

}  // namespace engine
