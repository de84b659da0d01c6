#pragma once
// Internal to the render module: the system InstallRender adds, which owns the GL renderer once one
// is attached and the draws queued through Graphics::DrawMesh.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mesh.h"
#include "engine/core/system.h"
#include "engine/render/material.h"
#include "engine/render/render.h"

namespace engine {

struct QueuedDraw {
  MeshPtr mesh;
  MaterialPtr material;
  Mat4 world{1};
  int layer = 0;
  int sortingOrder = 0;
};

class GlRenderer;

class RenderSystem : public System {
 public:
  RenderSystem();
  ~RenderSystem() override;

  // After every other module's render hook (the UI fills the overlay, particles queue draws there).
  int Priority() const override { return 1000; }
  void OnFrameStart() override;
  void OnRender() override;
  // Draws the current state: the scene, this frame's queued draws and overlay.
  bool Draw();

  std::vector<QueuedDraw> queued;
  size_t consumed = 0;  // queued draws the last render phase saw
  std::unique_ptr<GlRenderer> renderer;
  bool enabled = true;
  bool skipUnchanged = false;
  float renderScale = 1;                          // the 3D scene's resolution, a fraction of the screen's
  float coarseBelow = kDefaultCoarseBelowPixels;  // small meshes narrower than this draw coarse
  RendererStats stats;
  bool drewFrame = false;  // something was drawn since the renderer was attached
  ReflectionMode reflections = ReflectionMode::Auto;
  int warmUpSteps = 0;  // per drawn frame, once a first frame was drawn

  // The system of the app being run, for Graphics::DrawMesh; null without one.
  static RenderSystem* Current();
};

}  // namespace engine
