// The renderer's making, its frame in order (warm-up, cameras, interface, the frame's figures) and the
// read-back. Its parts have files of their own: gl_views, gl_draw_list, gl_overlay_pass, gl_warm_up and
// gl_frame_hash.
#include "engine/render/detail/gl_renderer.h"

#include <cstddef>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/detail/gl_renderer_state.h"
#include "engine/render/overlay.h"

namespace engine {

using gl::SceneShader;

std::unique_ptr<GlRenderer> GlRenderer::Create(int width, int height) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    LogError("render: no current OpenGL context (make the window's context current before AttachRenderer)");
    return nullptr;
  }
  if (!gl::ContextRunsEs3()) {
    LogErrorF("render: the context is {}, not OpenGL ES 3.0 (ask SDL for an ES 3.0 context)", version);
    return nullptr;
  }
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  r->state_ = std::make_unique<State>();
  State& s = *r->state_;
  // The overlay and the plain lit program prove the context builds our shaders; the other
  // variants share their source and are linked when first needed (or warmed up).
  s.overlay = gl::BuildOverlayProgram();
  if (!s.overlay.program || !s.Program(SceneShader::Standard, false)) return nullptr;
  s.instances = gl::MakeBuffer();
  s.overlayVao = gl::MakeVertexArray();
  s.overlayVertices = gl::MakeBuffer();
  s.overlayIndices = gl::MakeBuffer();
  glBindVertexArray(s.overlayVao.get());
  glBindBuffer(GL_ARRAY_BUFFER, s.overlayVertices.get());
  auto at = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), at(offsetof(OverlayVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), at(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), at(offsetof(OverlayVertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.overlayIndices.get());
  glBindVertexArray(0);
  s.skyMesh = primitives::Sphere(0.5f, 24, 12);
  r->width_ = width;
  r->height_ = height;
  r->software_ = gl::RendererIsSoftware();
  return r;
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Resize(int width, int height) {
  width_ = width;
  height_ = height;
}

void GlRenderer::SetCoarseBelowPixels(float pixels) { state_->coarseBelow = pixels > 0 ? pixels : 0; }

void GlRenderer::SetReflectionMode(ReflectionMode mode) { state_->reflections.SetMode(mode); }
bool GlRenderer::DrawsReflections() const { return state_->reflections.on(); }

void GlRenderer::RenderFrame(const std::vector<QueuedDraw>& queued, RendererStats& stats, int warmUpBudget) {
  State& s = *state_;
  stats.drawCalls = stats.instancedDraws = stats.objects = stats.triangles = stats.reflections = 0;
  stats.overlayPixels = 0;
  s.meshes.uploads = s.textures.uploads = 0;
  s.textures.BeginFrame(++s.frame);
  if (s.frame % 60 == 0) {
    s.meshes.Collect();
    s.textures.Collect(600);
    s.reflections.Collect();
    s.CollectCoarse();
  }

  // The scene at the render scale (into its own target, stretched over the screen afterwards);
  // the interface always at full resolution.
  const bool scaled = renderScale_ < 1 && s.sceneTarget.Begin(width_, height_, renderScale_);
  if (!scaled) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const int sceneW = scaled ? s.sceneTarget.width() : width_;
  const int sceneH = scaled ? s.sceneTarget.height() : height_;
  glFrontFace(GL_CW);  // the engine's meshes wind clockwise seen from outside
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  s.target = scaled ? 1 : 0;
  // Before the cameras: the one pixel the warm-up draws into is then drawn over.
  if (warmUpBudget > 0) s.RunWarmUp(warmUpBudget);
  std::vector<Camera*> cameras = Camera::allCameras();
  s.mergedUsed = 0;
  s.hash = FrameHash{};
  s.hash.Add(width_);
  s.hash.Add(height_);
  s.hash.Add(renderScale_);
  if (cameras.empty()) {
    // Nothing looks at the scene: show black rather than last frame's leftovers.
    glViewport(0, 0, sceneW, sceneH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* cam : cameras) s.RenderCamera(*cam, queued, sceneW, sceneH, stats);
  if (scaled)
    s.sceneTarget.End(width_, height_, software_ ? gl::SceneTarget::Filter::Nearest : gl::SceneTarget::Filter::Linear);
  s.target = 0;
  s.DrawOverlay(width_, height_, stats);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  stats.unchangedFrames = s.hash.value == s.lastHash ? stats.unchangedFrames + 1 : 0;
  s.lastHash = s.hash.value;
  s.drewAny = true;
  s.lastLookHash = s.looked ? s.lookHash : 0;
  s.looked = false;
  s.merged.resize(s.mergedUsed);  // merges no longer needed let their meshes (and GPU copies) go
  stats.meshUploads = s.meshes.uploads;
  stats.textureUploads = s.textures.uploads;
  stats.residentMeshes = static_cast<int>(s.meshes.size());
  stats.residentTextures = static_cast<int>(s.textures.size());
  stats.mipmappedTextures = static_cast<int>(s.textures.mipmapped());
  stats.programsLinked = s.programsLinked;
  stats.drawStates = static_cast<int>(s.drawStates.size());
  stats.newDrawStates = s.newDrawStates;
  stats.warmUpsLeft = WarmUpsLeft();
  s.newDrawStates = 0;
  ++stats.framesRendered;
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  width = width_;
  height = height_;
  if (width <= 0 || height <= 0) return false;
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
