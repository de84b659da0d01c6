#include "game/install.h"

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/core/app.h"
#include "engine/demolition/demolition.h"
#include "engine/particles/particles.h"
#include "engine/path/path.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/common/play_events.h"
#include "game/flow/key_shortcuts.h"
#include "game/interface/toast.h"
#include "game/register_types.h"

// One include and one call per engine module; each module's developer keeps its own lines.

namespace game {

namespace {

// Blended screen the particles may cover in a frame (engine/particles/particles.h).
constexpr float kParticleScreens = 0.6f;

// Listeners that belong to the whole run rather than to a scene: a toast asked for in the shop
// scene shows there as in the play scene.
struct GameListeners {
  Subscription toast;
};

void ListenForTheRun(engine::App& app) {
  GameListeners& listeners = app.RunState<GameListeners>();
  if (listeners.toast.active()) return;
  listeners.toast = app.RunState<EventChannel<ToastRequested>>().Subscribe(
      [](const ToastRequested& e) { ToastManager::Show(e.text, e.duration); });
}

}  // namespace

void InstallAll(engine::App& app) {
  engine::InstallPhysics(app);
  engine::InstallAnim(app);
  engine::InstallPath(app);
  engine::InstallParticles(app);
  // The finale's juice peaks near two and a half screens of blended quads when every spray is
  // drawn in full; on a software renderer each screen of them costs a few milliseconds.
  engine::SetParticleBudget(app, {.maxScreens = kParticleScreens});
  engine::InstallDemolition(app);
  engine::InstallPlatform(app);
  engine::InstallRender(app);
  engine::InstallUI(app);
  engine::InstallAudio(app);
  RegisterGameTypes();
  ListenForTheRun(app);
  InstallKeyShortcuts(app);
}

}  // namespace game
