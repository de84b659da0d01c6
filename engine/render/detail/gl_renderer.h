#pragma once
// Internal to the render module: the OpenGL ES 3.0 renderer. Made on a current context; every GL
// object it creates is released by its destructor, which must run while that context is current.
#include <memory>
#include <vector>

#include "engine/render/render.h"

namespace engine {

struct QueuedDraw;

class GlRenderer {
 public:
  // Null (with a log line) when the context cannot run the renderer.
  static std::unique_ptr<GlRenderer> Create(int width, int height);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void Resize(int width, int height);
  void SetReflectionMode(ReflectionMode mode);
  bool DrawsReflections() const;
  int width() const { return width_; }
  int height() const { return height_; }
  // The 3D scene is drawn at `scale` × the size (0.25 … 1; 1 draws straight to the screen) and
  // stretched over it; the overlay always at full size.
  void SetRenderScale(float scale) {
    renderScale_ = scale >= 0.25f && scale <= 1 ? scale : (scale < 0.25f ? 0.25f : 1.0f);
  }
  float renderScale() const { return renderScale_; }
  // Whether the context renders in software (gl.h): decides the default render scale and how the
  // scaled scene is stretched.
  bool software() const { return software_; }
  // Small meshes narrower than `pixels` on screen draw their coarser copy (0: never).
  void SetCoarseBelowPixels(float pixels);

  // Every camera in depth order, then the overlay; first up to `warmUpBudget` warm-up steps.
  void RenderFrame(const std::vector<QueuedDraw>& queued, RendererStats& stats, int warmUpBudget = 0);
  // Plans the warm-up (once): linking every program and drawing one pixel in each state a draw can
  // be in, so that drivers build their variants before the frames that need them.
  void WarmUp();
  int WarmUpsLeft() const;
  // Whether RenderFrame would now draw exactly the picture it drew last (same cameras, objects,
  // materials, meshes and overlay). Issues no GL call.
  bool WouldRepeat(const std::vector<QueuedDraw>& queued);
  // The default framebuffer as bottom-up RGBA rows.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

 private:
  GlRenderer() = default;
  struct State;
  std::unique_ptr<State> state_;
  int width_ = 0;
  int height_ = 0;
  float renderScale_ = 1;
  bool software_ = false;
};

}  // namespace engine
