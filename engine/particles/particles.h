#pragma once
// engine/particles: CPU particle systems (ParticleSystem, particle_system.h; value types in
// particle_types.h) and their camera-facing renderer (ParticleSystemRenderer, particle_renderer.h).
//
//   engine::InstallParticles(app);
//   auto* spray = effect->GetComponent<ParticleSystem>();
//   spray->useAutoRandomSeed = false;
//   spray->Simulate(2.0f, true, true);      // the effect as it looks 2 s in, same every time
//   spray->Stop();                          // with children: stop emitting and clear
//
// Frame: after LateUpdate every playing system advances, then every renderer queues its quads for
// this frame's render phase (Graphics::DrawMesh), facing Camera::main().
namespace engine {

class App;

// Registers "ParticleSystem", "ParticleSystemRenderer" and their records and enums, and adds the
// particle updater to `app`. Idempotent. Drawing needs the render module installed.
void InstallParticles(App& app);

}  // namespace engine
