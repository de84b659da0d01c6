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
#include <cstdint>

namespace engine {

class App;

// How much blended screen the particles may cover in one frame. Every quad is shaded over its
// whole square (a software renderer pays per pixel, transparent corners included), and a finale
// that sprays a hundred fruit at once would otherwise lay screen upon screen of juice. When the
// quads' total area would pass `maxScreens` screens, the largest on screen are drawn smaller
// (each to at most one on-screen width, the same for all) until the total fits; small drops keep
// their size, so the spray stays as full. The width never goes below `minPixels`, so past that
// the budget gives way rather than particles vanish. Drawing only: the simulation is untouched.
struct ParticleBudget {
  float maxScreens = 0;  // total quad area as a multiple of the main camera's picture; ≤ 0: no cap
  float minPixels = 6;   // the cap on a particle's on-screen width goes no lower than this
};

// What the particles drew in the last frame, for the main camera.
struct ParticleFrameStats {
  int particles = 0;             // live particles of active renderers
  int64_t screenPixels = 0;      // their quads' area in pixels as simulated (overlaps counted each time)
  int64_t drawnPixels = 0;       // the same after the budget
  float maxWidthPixels = 0;      // the width cap the budget set; 0 when it was not needed
  float screens = 0;             // drawnPixels as a multiple of the picture
  float screensAsSimulated = 0;  // screenPixels as a multiple of the picture
};

void SetParticleBudget(App& app, const ParticleBudget& budget);
ParticleBudget GetParticleBudget(App& app);
const ParticleFrameStats& GetParticleFrameStats(App& app);

// Registers "ParticleSystem", "ParticleSystemRenderer" and their records and enums, and adds the
// particle updater to `app`. Idempotent. Drawing needs the render module installed.
void InstallParticles(App& app);

}  // namespace engine
