#include "engine/render/detail/render_system.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/render/detail/gl_renderer.h"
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
  // The previous frame's overlay and queued draws stay until here, so that a frame can be drawn
  // again after it ran (RenderNow: a headless screenshot) and UI tests can inspect the overlay.
  // Draws queued after the last render phase (between frames, by tests or setup code) belong to
  // the coming frame and stay.
  Overlay().Clear();
  queued.erase(queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(std::min(consumed, queued.size())));
  consumed = 0;
}

void RenderSystem::OnRender() {
  if (enabled) {
    if (renderer) {
      // Before the look: a new scale or detail is a new picture.
      renderer->SetRenderScale(renderScale);
      renderer->SetCoarseBelowPixels(coarseBelow);
    }
    // The look runs even before the first draw, so that frame is what later looks compare with.
    if (skipUnchanged && renderer && renderer->WouldRepeat(queued) && drewFrame) {
      ++stats.unchangedFrames;
      ++stats.framesSkipped;
    } else {
      Draw();
    }
  }
  consumed = queued.size();
}

bool RenderSystem::Draw() {
  if (!renderer) return false;
  renderer->SetRenderScale(renderScale);
  renderer->SetCoarseBelowPixels(coarseBelow);
  renderer->SetReflectionMode(reflections);
  if (warmUpSteps > 0) renderer->WarmUp();  // planned once per renderer
  // The warm-up waits for a first picture: the screen should show something before it is busy.
  renderer->RenderFrame(queued, stats, drewFrame ? warmUpSteps : 0);
  drewFrame = true;
  return true;
}

void WarmUpRenderer(App& app, int stepsPerFrame) {
  RenderSystem* s = GetRenderSystem(app);
  if (!s) return;
  s->warmUpSteps = std::max(stepsPerFrame, 0);
  if (s->renderer && stepsPerFrame > 0) {
    s->renderer->SetReflectionMode(s->reflections);  // decides whether the reflecting variants are warmed
    s->renderer->WarmUp();
  }
}

bool RendererWarmingUp(App& app) {
  RenderSystem* s = GetRenderSystem(app);
  return s && s->renderer && s->enabled && s->warmUpSteps > 0 && s->renderer->WarmUpsLeft() > 0;
}

bool RenderNow(App& app) {
  RenderSystem* s = GetRenderSystem(app);
  return s && s->Draw();
}

RenderSystem* GetRenderSystem(App& app) { return app.GetSystem<RenderSystem>(); }

bool HasRenderer(App& app) {
  RenderSystem* s = GetRenderSystem(app);
  return s && s->renderer;
}

void SetRenderingEnabled(App& app, bool enabled) {
  if (RenderSystem* s = GetRenderSystem(app)) s->enabled = enabled;
}

void SetRenderScale(App& app, float scale) {
  if (RenderSystem* s = GetRenderSystem(app)) s->renderScale = scale;
}

float RenderScale(App& app) {
  RenderSystem* s = GetRenderSystem(app);
  return s ? s->renderScale : 1.0f;
}

float DefaultRenderScale(App& app) {
  RenderSystem* s = GetRenderSystem(app);
  return s && s->renderer && s->renderer->software() ? kSoftwareRenderScale : 1.0f;
}

void SetCoarseBelowPixels(App& app, float pixels) {
  if (RenderSystem* s = GetRenderSystem(app)) s->coarseBelow = pixels;
}

float CoarseBelowPixels(App& app) {
  RenderSystem* s = GetRenderSystem(app);
  return s ? s->coarseBelow : 0.0f;
}

void SetSkipUnchangedFrames(App& app, bool skip) {
  if (RenderSystem* s = GetRenderSystem(app)) s->skipUnchanged = skip;
}

bool RenderingEnabled(App& app) {
  RenderSystem* s = GetRenderSystem(app);
  return s && s->enabled;
}

void SetReflectionMode(App& app, ReflectionMode mode) {
  if (RenderSystem* s = GetRenderSystem(app)) s->reflections = mode;
}

ReflectionMode GetReflectionMode(App& app) {
  RenderSystem* s = GetRenderSystem(app);
  return s ? s->reflections : ReflectionMode::Auto;
}

bool ReflectionsDrawn(App& app) {
  RenderSystem* s = GetRenderSystem(app);
  if (!s || !s->renderer) return false;
  s->renderer->SetReflectionMode(s->reflections);
  return s->renderer->DrawsReflections();
}

const RendererStats& GetRendererStats(App& app) {
  static const RendererStats none;
  RenderSystem* s = GetRenderSystem(app);
  return s ? s->stats : none;
}

}  // namespace engine
