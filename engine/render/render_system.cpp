#include "engine/render/render_system.h"

#include "engine/core/app.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/overlay.h"

namespace engine {

namespace {
// One app runs at a time (App::Current); its render system registers itself here so that
// Graphics::DrawMesh from particle code costs no system look-up.
RenderSystem* g_current = nullptr;
}  // namespace

RenderSystem::RenderSystem() { g_current = this; }
RenderSystem::~RenderSystem() {
  if (g_current == this) g_current = nullptr;
}

RenderSystem* RenderSystem::Current() { return g_current; }

void RenderSystem::OnFrameStart() {
  // The overlay of the previous frame stays readable until here (UI tests inspect it after Step).
  Overlay().Clear();
}

void RenderSystem::OnRender() {
  if (renderer && enabled) {
    renderer->RenderFrame(queued, stats);
    drewFrame = true;
  }
}

void RenderSystem::OnFrameEnd() { queued.clear(); }

RenderSystem* GetRenderSystem(App& app) { return app.GetSystem<RenderSystem>(); }

bool HasRenderer(App& app) {
  RenderSystem* s = GetRenderSystem(app);
  return s && s->renderer;
}

void SetRenderingEnabled(App& app, bool enabled) {
  if (RenderSystem* s = GetRenderSystem(app)) s->enabled = enabled;
}

bool RenderingEnabled(App& app) {
  RenderSystem* s = GetRenderSystem(app);
  return s && s->enabled;
}

const RendererStats& GetRendererStats(App& app) {
  static const RendererStats none;
  RenderSystem* s = GetRenderSystem(app);
  return s ? s->stats : none;
}

}  // namespace engine
