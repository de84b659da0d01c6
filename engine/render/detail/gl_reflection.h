#pragma once
// Internal to the render module: the views a frame draws, and the pass that draws the planar
// reflections (planar_reflection.h) into their textures before the camera that shows them.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/detail/gl_objects.h"
#include "engine/render/render.h"

namespace engine {
class Camera;
class MeshRenderer;
class Texture;
}  // namespace engine

namespace engine::gl {

// One view of the scene: a camera's, or a camera's mirrored through a reflecting surface.
struct ViewSetup {
  Mat4 view{1};
  Mat4 projection{1};
  Vec3 eye{0};
  Vec3 forward{0, 0, 1};  // unit length; fog depth is measured along it
  int cullingMask = -1;
  bool sky = false;                    // draw the environment's sky (the camera clears to it)
  float skySize = 1000;                // the sky's scale, kept inside the far plane
  const MeshRenderer* skip = nullptr;  // left out (a mirror in its own reflection)
  bool reflections = true;             // reflecting surfaces show their reflection (not inside one)
  Vec4 viewport{0, 0, 1, 1};           // x, y, width, height in pixels of what is drawn into
  // The part of the picture that is needed, in normalised device coordinates (x0, y0, x1, y1):
  // objects wholly outside it are not drawn.
  Vec4 cullRect{-1, -1, 1, 1};

  static ViewSetup Of(const Camera& camera, const Vec4& viewport);
};

using DrawView = std::function<void(const ViewSetup&)>;

class ReflectionPass {
 public:
  ReflectionPass();
  ~ReflectionPass();
  ReflectionPass(const ReflectionPass&) = delete;
  ReflectionPass& operator=(const ReflectionPass&) = delete;

  // For every active reflection that `camera` (drawing into `viewport` pixels of the default
  // framebuffer) sees from above: draws the mirrored view through `draw` into the reflection's
  // texture, and blurs it when asked. Leaves the default framebuffer bound, the scissor test off
  // and the front face clockwise.
  void Render(const Camera& camera, const Vec4& viewport, const DrawView& draw, RendererStats& stats);
  // The GL texture holding `texture`'s reflection for the camera last passed to Render, or 0 when
  // it was not drawn for that camera (the surface then draws without it).
  GLuint Find(const engine::Texture* texture) const;
  // Drops the targets of reflections that no longer exist. Called now and then.
  void Collect();
  // Auto: on unless the context draws in software.
  void SetMode(ReflectionMode mode) {
    on_ = mode == ReflectionMode::On || (mode == ReflectionMode::Auto && !software_);
  }
  bool on() const { return on_; }

 private:
  struct Target;
  struct Blur;
  Target* Prepare(const std::shared_ptr<engine::Texture>& texture, int width, int height);
  void RunBlur(Target& t, float strength);

  std::unordered_map<const engine::Texture*, std::unique_ptr<Target>> targets_;
  std::unique_ptr<Blur> blur_;
  int64_t view_ = 0;       // counts Render calls; a target drawn in the current one is valid
  bool software_ = false;  // the context draws on the CPU (llvmpipe, SwiftShader)
  bool on_ = true;
};

}  // namespace engine::gl
