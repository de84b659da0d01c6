#pragma once
// Internal to the render module: what the renderer keeps between frames, shared by the files that
// draw its parts (frame, views, draw lists, overlay, warm-up, repeat detection). Every GL object in
// it belongs to the context the renderer was made on.
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/detail/gl_cache.h"
#include "engine/render/detail/gl_draw_item.h"
#include "engine/render/detail/gl_reflection.h"
#include "engine/render/detail/gl_renderer.h"
#include "engine/render/detail/gl_shaders.h"
#include "engine/render/detail/scene_target.h"
#include "engine/render/render_settings.h"

namespace engine {

// FNV-1a over what decides the picture, to tell a frame identical to the one before.
struct FrameHash {
  uint64_t value = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  template <class T> void Add(const T& v) { Bytes(&v, sizeof v); }
};

struct GlRenderer::State {
  FrameHash hash;
  uint64_t lastHash = 0;
  bool drewAny = false;
  // WouldRepeat's hash of this frame, and of the last frame drawn after such a look (0: none).
  uint64_t lookHash = 0, lastLookHash = 0;
  bool looked = false;
  // Two variants per shader: without and with "_MainTex". Linked when first drawn with, or by the
  // warm-up; a program that fails to build stays empty and its draws are skipped.
  static constexpr int kScenePrograms = static_cast<int>(gl::SceneShader::Count) * 2;
  gl::SceneProgram programs[kScenePrograms];
  bool programTried[kScenePrograms] = {};
  // The view whose uniforms a program holds: they are set when it is first bound in a view.
  int64_t programView[kScenePrograms] = {};
  int64_t viewSerial = 0;
  struct ViewUniforms {
    Mat4 viewProj{1};
    Vec3 eye{0}, forward{0, 0, 1}, lightDir{0, -1, 0}, lightColor{0};
    Color ambient{0}, fogColor{0};
    Vec4 fog{0};
    Vec4 viewport{0, 0, 1, 1};
  } view;
  gl::OverlayProgram overlay;
  // Draw states (program, pass, texture shape, target) drawn so far; a new one is where a driver
  // builds a shader variant (llvmpipe: up to ~30 ms each).
  std::unordered_set<uint32_t> drawStates;
  int target = 0;          // what is drawn into: 0 the screen, 1 the scaled scene target, 2 a reflection
  int programsLinked = 0;  // so far
  int newDrawStates = 0;   // this frame
  // Warm-up: the draws to make before they are needed, and the stand-ins they use.
  struct WarmStep {
    enum Kind { Link, Upload, Overlay, Scene } kind = Link;
    gl::SceneShader shader = gl::SceneShader::Standard;
    render_detail::Pass pass = render_detail::Pass::Opaque;
    int texture = -1;  // into warmTextures; -1: none (white)
  };
  std::vector<WarmStep> warmSteps;
  size_t warmNext = 0;
  std::vector<TexturePtr> warmTextures;
  // Per stand-in: uploaded with a mip chain (as 3D draws want) or without (an interface picture at
  // its own size). The two sample differently, so the driver builds a variant for each.
  std::vector<bool> warmChained;
  MeshPtr warmMesh;
  gl::MeshCache meshes;
  gl::TextureCache textures;
  gl::Buffer instances;
  size_t instanceCapacity = 0;
  std::vector<Mat4> instanceData;
  gl::VertexArray overlayVao;
  gl::Buffer overlayVertices;
  gl::Buffer overlayIndices;
  size_t overlayQuadCapacity = 0;
  MeshPtr skyMesh;
  Mat4 skyWorld{1};
  std::vector<render_detail::DrawItem> background, opaque, transparent;
  // This frame's merged meshes (a deque: draw items point at its elements) and how many are in use.
  std::deque<MeshPtr> merged;
  size_t mergedUsed = 0;
  Mat4 identity{1};
  std::vector<uint32_t> mergeScratch;
  gl::SceneTarget sceneTarget;
  // Coarser copies of small meshes (mesh_lod.h), for draws narrower than `coarseBelow` pixels
  // (0: never): made when first needed, remade after an edit, dropped with their mesh.
  struct CoarseCopy {
    std::weak_ptr<Mesh> owner;  // detects a new mesh at a reused address
    uint64_t version = 0;
    MeshPtr mesh;  // null: the mesh is coarse already
  };
  std::unordered_map<const Mesh*, CoarseCopy> coarse;
  float coarseBelow = 0;
  std::vector<render_detail::Batch> batches;
  std::set<std::string> reportedShaders;
  int64_t frame = 0;
  Vec3 fogColor{0};  // this camera's, restored after an additive draw
  gl::ReflectionPass reflections;
  Vec4 viewport{0};  // of the view being drawn, for the reflections' screen-space look-up

  // The program of a variant, linked on first use; null when it does not build.
  gl::SceneProgram* Program(gl::SceneShader shader, bool textured) {
    const int i = static_cast<int>(shader) * 2 + (textured ? 1 : 0);
    if (!programTried[i]) {
      programTried[i] = true;
      programs[i] = gl::BuildSceneProgram(shader, textured);
      ++programsLinked;
    }
    if (!programs[i].program) return nullptr;
    if (programView[i] != viewSerial) {
      programView[i] = viewSerial;
      ApplyView(programs[i]);
    }
    return &programs[i];
  }
  void ApplyView(const gl::SceneProgram& p) const;
  // Counts the first draw in each state.
  void NoteDrawState(int program, render_detail::Pass pass, int shape) {
    const uint32_t key = static_cast<uint32_t>(program) | static_cast<uint32_t>(pass) << 4 |
                         static_cast<uint32_t>(shape) << 8 | static_cast<uint32_t>(target) << 16;
    if (drawStates.insert(key).second) ++newDrawStates;
  }
  void PlanWarmUp();
  // Runs up to `budget` warm-up steps into the bound framebuffer, whose pixel (0, 0) they leave
  // cleared; returns the number run.
  int RunWarmUp(int budget);
  void BeginOverlayState(int width, int height);
  // The shared index buffer holds at least `quads` quads (bind the overlay's vertex array first).
  void EnsureOverlayQuads(size_t quads);

  // What to draw for `mesh` when it is small on screen: its coarser copy, or itself when it has
  // none. The pointer stays valid for the frame.
  const MeshPtr* CoarseOf(const MeshPtr& mesh);
  void CollectCoarse();

  // The shader a material names; an unknown name draws as Standard, reported once.
  gl::SceneShader ShaderOf(const Material& m);

  void RenderCamera(const Camera& cam, const std::vector<QueuedDraw>& queued, int width, int height,
                    RendererStats& stats);
  // Draws one view into the bound framebuffer, whose viewport and clear are done.
  void DrawView(const gl::ViewSetup& v, const std::vector<QueuedDraw>& queued, RendererStats& stats);
  void Collect(const gl::ViewSetup& v, const std::vector<QueuedDraw>& queued, const RenderEnvironment& env,
               RendererStats& stats);
  void DrawList(std::vector<render_detail::DrawItem>& list, RendererStats& stats, render_detail::Pass pass);
  // Runs of small single-use meshes of one material in a sorted opaque list become one item each.
  void MergeSmallMeshes(std::vector<render_detail::DrawItem>& list);
  void DrawOverlay(int width, int height, RendererStats& stats);
  // What decides a view's picture (after Collect), added to `h` the same way whether the frame is
  // drawn or only looked at.
  void HashView(FrameHash& h, const Mat4& viewProjection, const RenderEnvironment& env) const;
  static void HashOverlay(FrameHash& h);
};

}  // namespace engine
