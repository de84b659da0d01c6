#include "engine/particles/particles.h"

#include <algorithm>
#include <cassert>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_updater.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"

namespace engine {

void ParticleUpdater::Track(ParticleSystem& system) { systems_.emplace_back(&system); }
void ParticleUpdater::Track(ParticleSystemRenderer& renderer) { renderers_.emplace_back(&renderer); }

void ParticleUpdater::OnLateUpdateDone() {
  // Index loops: nothing here creates components, but a destroyed one leaves an empty Ref.
  for (size_t i = 0; i < systems_.size(); ++i) {
    ParticleSystem* s = systems_[i].get();
    if (!s || !s->isActiveAndEnabled()) continue;
    float dt = s->useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    s->Advance(static_cast<double>(dt) * std::max(0.0f, s->simulationSpeed));
  }
  Camera* camera = renderers_.empty() ? nullptr : Camera::main();
  for (size_t i = 0; i < renderers_.size(); ++i) {
    ParticleSystemRenderer* r = renderers_[i].get();
    if (!r || !r->isActiveAndEnabled() || !camera) continue;
    const ParticleSystem* s = r->GetComponent<ParticleSystem>();
    if (!s || s->particles().empty()) continue;
    r->BuildMesh(camera->transform().rotation());
    Graphics::DrawMesh(r->mesh(), r->drawMaterial(), Mat4(1), r->gameObject().layer, r->sortingOrder);
  }
  auto dead = [](const auto& ref) { return !ref; };
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), dead), systems_.end());
  renderers_.erase(std::remove_if(renderers_.begin(), renderers_.end(), dead), renderers_.end());
}

ParticleUpdater* FindParticleUpdater(const char* caller) {
  App* app = App::TryCurrent();
  ParticleUpdater* updater = app ? app->GetSystem<ParticleUpdater>() : nullptr;
  if (!updater) {
    assert(false && "engine::InstallParticles(app) must run before particle systems are created");
    LogErrorF("{}: the particles module is not installed; call engine::InstallParticles(app) at start-up", caller);
  }
  return updater;
}

void InstallParticles(App& app) {
  RegisterParticleRecords();
  auto& reg = ComponentRegistry::Get();
  reg.Register<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startRotation", &ParticleSystem::startRotation)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shape", &ParticleSystem::shape)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
  reg.Register<ParticleSystemRenderer>("ParticleSystemRenderer")
      .Field("material", &ParticleSystemRenderer::material)
      .Field("sortingOrder", &ParticleSystemRenderer::sortingOrder);
  if (!app.GetSystem<ParticleUpdater>()) app.AddSystem<ParticleUpdater>();
}

}  // namespace engine
