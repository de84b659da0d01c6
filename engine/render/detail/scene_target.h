#pragma once
// Internal to the render module: the offscreen target the 3D scene is drawn into when the render
// scale is below 1, then stretched over the default framebuffer, where the interface is drawn at
// full resolution. A software renderer's cost is per pixel, so a scale of s costs about s² of the
// scene's shading, plus the stretch. Owns its GL objects; must die while the context is current.
//
// The stretch is one blit, and on llvmpipe it costs what a shaded full-screen pass does: at
// 720 × 1280 on two threads about 3–5 ms filtered linearly and 1.5–2 ms less with nearest filtering
// (bench_render_composite; in the play scene at 0.75: 13.9 ms a frame linear, 12.4 nearest, 12.8 at
// scale 1). A textured quad in its place, a BGRA target and a window without a depth buffer (the
// conditions of llvmpipe's span rasteriser) measured no cheaper. So a software renderer stretches
// with nearest filtering; a GPU, where filtering is free, linearly.
#include "engine/render/detail/gl.h"

namespace engine::gl {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // The size the scene is drawn at for a `width` × `height` screen and `scale` (clamped to
  // 0.25 … 1; never below one pixel).
  static int Scaled(int size, float scale);
  // Binds the offscreen target of the scaled size (made or resized as needed). False when the
  // driver refuses the target: then the default framebuffer is bound and the scene draws at full size.
  bool Begin(int width, int height, float scale);
  enum class Filter { Nearest, Linear };
  // Stretches what Begin's target holds over the default framebuffer and binds the latter.
  void End(int width, int height, Filter filter);
  // Binds Begin's target again (after a pass that drew into a target of its own).
  void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Release();
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool failed_ = false;
};

}  // namespace engine::gl
