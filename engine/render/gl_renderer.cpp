#include "engine/render/gl_renderer.h"

#include "engine/render/render_system.h"

namespace engine {

struct GlRenderer::State {};

std::unique_ptr<GlRenderer> GlRenderer::Create(int width, int height) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  r->state_ = std::make_unique<State>();
  r->width_ = width;
  r->height_ = height;
  return r;
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Resize(int width, int height) {
  width_ = width;
  height_ = height;
}

void GlRenderer::RenderFrame(const std::vector<QueuedDraw>&, RendererStats& stats) { ++stats.framesRendered; }

bool GlRenderer::ReadPixels(std::vector<uint8_t>&, int&, int&) const { return false; }

}  // namespace engine
