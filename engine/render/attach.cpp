// Attaching the GL renderer to an app, and reading back what it drew.
#include "engine/render/detail/gl.h"

#include <cassert>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/render/detail/gl_renderer.h"
#include "engine/render/detail/render_system.h"
#include "engine/render/png_writer.h"

namespace engine {

bool AttachRenderer(App& app, int width, int height) {
  assert(width > 0 && height > 0 && "AttachRenderer needs the drawable size in pixels");
  // Repeats the assert's condition because builds with NDEBUG drop the assert; those log and
  // return false instead.
  if (width <= 0 || height <= 0) {
    LogErrorF("render: AttachRenderer with a {} × {} size; pass the window's drawable size", width, height);
    return false;
  }
  RenderSystem* s = GetRenderSystem(app);
  if (!s) {
    LogError("render: AttachRenderer before InstallRender (install the render module first)");
    return false;
  }
  // The old renderer goes before the new one is created, so the two never coexist; if Create
  // fails, the app is left with none.
  s->renderer.reset();
  s->renderer = GlRenderer::Create(width, height);
  // A new renderer has drawn nothing yet, so ReadFramePixels must refuse until this is set again.
  s->drewFrame = false;
  if (s->renderer) Screen::SetSize(width, height);
  return s->renderer != nullptr;
}

void DetachRenderer(App& app) {
  if (RenderSystem* s = GetRenderSystem(app)) s->renderer.reset();
}

void ResizeRenderer(App& app, int width, int height) {
  RenderSystem* s = GetRenderSystem(app);
  // A zero size, as a minimised window may report, keeps the last good size in both the renderer
  // and Screen.
  if (!s || !s->renderer || width <= 0 || height <= 0) return;
  s->renderer->Resize(width, height);
  Screen::SetSize(width, height);
}

void WaitForRenderer(App& app) {
  // glFinish blocks until the GL has completed all earlier commands. It needs a current context,
  // hence the check for a renderer.
  if (HasRenderer(app)) glFinish();
}

bool ReadFramePixels(App& app, std::vector<uint8_t>& rgba, int& width, int& height) {
  RenderSystem* s = GetRenderSystem(app);
  if (!s || !s->renderer || !s->drewFrame) return false;
  return s->renderer->ReadPixels(rgba, width, height);
}

bool SaveScreenshot(App& app, const std::string& file) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadFramePixels(app, rgba, w, h)) {
    LogErrorF("render: no frame to write to {} (the renderer is not attached or has not drawn yet)", file);
    return false;
  }
  return WritePng(file, rgba, w, h);
}

}  // namespace engine
