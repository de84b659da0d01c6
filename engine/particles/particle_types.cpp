/*
 * Evaluates colour gradients and reads the authored forms of the particle value types. The two
 * Load functions tell a constant from a range by the shape of the data node, and a constant fills
 * both ends of the range, so sampling needs no special case. RegisterParticleRecords describes the
 * plain structs and enums to the component registry by name.
 */
#include "engine/particles/particle_types.h"

#include <algorithm>

namespace engine {

Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color(1);
  if (t <= keys.front().time) return keys.front().color;
  // Keys must be in ascending time, as the first one at or after t ends the search. With keys at
  // 0.2 and 0.6, t = 0.3 gives a weight of 0.1 / 0.4 = 0.25. Two keys at the same time make a hard
  // step.
  for (size_t i = 1; i < keys.size(); ++i) {
    const GradientKey &a = keys[i - 1], &b = keys[i];
    if (t <= b.time) {
      float span = b.time - a.time;
      return span > 0 ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
    }
  }
  return keys.back().color;
}

void Codec<RangeFloat>::Load(RangeFloat& value, const DataNode& node, LoadContext& ctx) {
  if (node.IsNumber()) {
    float v = 0;
    Codec<float>::Load(v, node, ctx);
    value = RangeFloat(v);
    return;
  }
  if (!node.IsArray() || node.Size() != 2) ctx.Fail("expected a number or [min, max], got " + node.Describe());
  // The ends aren't sorted: [8, 2] is kept as min 8 and max 2, and Sample still blends between
  // them.
  Codec<float>::Load(value.min, node[0], ctx);
  Codec<float>::Load(value.max, node[1], ctx);
}

void Codec<RangeColor>::Load(RangeColor& value, const DataNode& node, LoadContext& ctx) {
  // Two colours are a list whose items are colours themselves; anything else is one colour.
  if (node.IsArray() && node.Size() == 2 && (node[0].IsArray() || node[0].IsString())) {
    Codec<Color>::Load(value.min, node[0], ctx);
    Codec<Color>::Load(value.max, node[1], ctx);
    return;
  }
  // A list of numbers ends up here, even one of length two, because its first item is neither a
  // list nor a string.
  Color c{1};
  Codec<Color>::Load(c, node, ctx);
  value = RangeColor(c);
}

void RegisterParticleRecords() {
  auto& reg = ComponentRegistry::Get();
  reg.RegisterEnum<ParticleShapeType>("ParticleShapeType", {"Sphere", "Cone", "Box"});
  reg.RegisterEnum<ParticleSimulationSpace>("ParticleSimulationSpace", {"Local", "World"});
  reg.RegisterRecord<GradientKey>("GradientKey").Field("time", &GradientKey::time).Field("color", &GradientKey::color);
  reg.RegisterRecord<Gradient>("Gradient").Field("keys", &Gradient::keys);
  reg.RegisterRecord<Burst>("Burst")
      .Field("time", &Burst::time)
      .Field("minCount", &Burst::minCount)
      .Field("maxCount", &Burst::maxCount)
      .Field("cycles", &Burst::cycles)
      .Field("interval", &Burst::interval);
  reg.RegisterRecord<ParticleShape>("ParticleShape")
      .Field("type", &ParticleShape::type)
      .Field("radius", &ParticleShape::radius)
      .Field("angle", &ParticleShape::angle)
      .Field("boxSize", &ParticleShape::boxSize);
}

}  // namespace engine
