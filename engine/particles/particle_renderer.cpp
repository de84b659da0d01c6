/*
 * Turns the particles of the ParticleSystem on the same object into camera-facing quads.
 * AppendScreenWidths and BuildMesh place each particle alike, applying the object's matrix only in
 * local simulation space, and both relate world size to pixels through clip w. A cap worked out
 * from the widths of the first therefore fits the quads of the second, provided both get the same
 * camera values.
 */
#include "engine/particles/particle_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/run_state.h"
#include "engine/core/transform.h"
#include "engine/particles/detail/particle_updater.h"
#include "engine/particles/particle_system.h"

namespace engine {

MaterialPtr ParticleSystemRenderer::drawMaterial() const {
  if (material) return material;
  // One per app (see run_state.h): a renderer of a later app may keep its own data on it.
  struct Fallback {
    MaterialPtr material;
  };
  // Must stay a reference: assigning through it stores the new material in the run state, where a
  // copy would make another material on each call.
  MaterialPtr& fallback = RunState<Fallback>().material;
  if (!fallback) {
    fallback = Material::Create("Unlit");
    fallback->name = "Default-Particle";
    fallback->renderQueue = RenderQueue::Transparent;
    fallback->blend = BlendMode::Alpha;
    fallback->doubleSided = true;
  }
  return fallback;
}

void ParticleSystemRenderer::AppendScreenWidths(const Mat4& viewProjection, float pixelsPerUnit,
                                                std::vector<float>& out) const {
  const ParticleSystem* system = GetComponent<ParticleSystem>();
  if (!system) return;
  const bool local = system->simulationSpace == ParticleSimulationSpace::Local;
  const Mat4& toWorld = transform().localToWorldMatrix();
  for (const Particle& p : system->particles()) {
    const Vec3 c = local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
    const float w = (viewProjection * Vec4(c, 1)).w;
    // Size 0.5 at 800 pixels per unit and w = 4 gives 100 pixels. The zero avoids dividing by w ≤
    // 0 and keeps one entry per particle.
    out.push_back(w > 0 ? p.size * pixelsPerUnit / w : 0.0f);
  }
}

void ParticleSystemRenderer::BuildMesh(const Quat& cameraRotation, const ParticleWidthLimit& limit) {
  Mesh& m = *mesh_;
  // Cleared before the system is looked up, so a missing or empty system leaves an empty mesh
  // instead of the previous quads.
  m.positions.clear();
  m.normals.clear();
  m.uvs.clear();
  m.colors.clear();
  m.indices.clear();
  const ParticleSystem* system = GetComponent<ParticleSystem>();
  if (system && !system->particles().empty()) {
    const auto& ps = system->particles();
    const bool local = system->simulationSpace == ParticleSimulationSpace::Local;
    const Mat4& toWorld = transform().localToWorldMatrix();
    const Vec3 right = cameraRotation * Vec3(1, 0, 0), up = cameraRotation * Vec3(0, 1, 0);
    const Vec3 facing = cameraRotation * Vec3(0, 0, -1);
    m.positions.reserve(ps.size() * 4);
    m.normals.reserve(ps.size() * 4);
    m.uvs.reserve(ps.size() * 4);
    m.colors.reserve(ps.size() * 4);
    m.indices.reserve(ps.size() * 6);
    for (const Particle& p : ps) {
      const Vec3 c = local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
      float h = p.size * 0.5f;
      if (limit.maxPixels > 0 && limit.pixelsPerUnit > 0) {
        const float w = (limit.viewProjection * Vec4(c, 1)).w;
        // The width formula solved for half the size: 50 pixels at w = 4 and 800 pixels per unit
        // give h = 0.125. The min only ever shrinks a quad.
        if (w > 0) h = std::min(h, 0.5f * limit.maxPixels * w / limit.pixelsPerUnit);
      }
      // At 90 degrees cs is 0 and sn is 1, so the quad's up side points to the camera's right.
      const float cs = std::cos(p.rotation * kDeg2Rad), sn = std::sin(p.rotation * kDeg2Rad);
      // Positive rotation turns the quad clockwise on screen.
      const Vec3 r = (right * cs - up * sn) * h, u = (up * cs + right * sn) * h;
      // Read before the corners are added; the second particle gets base 4 and indices 4, 5, 6, 4,
      // 6, 7.
      const auto base = static_cast<uint32_t>(m.positions.size());
      // Bottom left, top left, top right, bottom right: clockwise seen from the camera.
      m.positions.insert(m.positions.end(), {c - r - u, c - r + u, c + r + u, c + r - u});
      m.uvs.insert(m.uvs.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
      for (int k = 0; k < 4; ++k) {
        m.normals.push_back(facing);
        m.colors.push_back(p.color);
      }
      m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  m.MarkChanged();
}

void ParticleSystemRenderer::Awake() {
  if (ParticleUpdater* updater = FindParticleUpdater("ParticleSystemRenderer")) updater->Track(*this);
}

void ParticleSystemRenderer::Describe() {
  ComponentRegistry::Get()
      .Register<ParticleSystemRenderer>("ParticleSystemRenderer")
      .Field("material", &ParticleSystemRenderer::material)
      .Field("sortingOrder", &ParticleSystemRenderer::sortingOrder);
}

}  // namespace engine
