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

  // Every camera in depth order, then the overlay.
  void RenderFrame(const std::vector<QueuedDraw>& queued, RendererStats& stats);
  // The default framebuffer as bottom-up RGBA rows.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

 private:
  GlRenderer() = default;
  struct State;
  std::unique_ptr<State> state_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
