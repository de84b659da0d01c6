#include "engine/render/detail/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/detail/active_list.h"
#include "engine/render/detail/gl_cache.h"
#include "engine/render/detail/gl_reflection.h"
#include "engine/render/detail/gl_shaders.h"
#include "engine/render/detail/mesh_merge.h"
#include "engine/render/detail/render_system.h"
#include "engine/render/detail/scene_target.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay.h"
#include "engine/render/render_settings.h"

namespace engine {

namespace {

using gl::SceneShader;

struct DrawItem {
  const MeshPtr* mesh = nullptr;  // owned by a MeshFilter, a queued draw or the renderer, alive all frame
  Material* material = nullptr;
  int submesh = 0;
  SceneShader shader = SceneShader::Standard;
  bool textured = false;
  const Mat4* world = nullptr;
  int sortingOrder = 0;
  float viewDepth = 0;
  float worldSize = 0;  // bounds diagonal times the largest scale
};

struct Batch {
  size_t first = 0;  // into the instance data
  size_t count = 0;
  const DrawItem* item = nullptr;
  float size = 0;  // largest world-space bounds diagonal of its items
};

bool HasTexture(const Material& m) {
  const TexturePtr t = m.mainTexture();
  return t && t->width > 0 && t->height > 0;
}

// The passes a scene draw can be in, and the overlay's: each sets its own blend and depth state.
enum class Pass { Opaque, Background, Alpha, Additive, Overlay };

// What of a bound texture a driver may build a shader variant for: filtering, wrapping and whether
// each side is a power of two. Null stands for the white texture (nearest, repeat, 1 × 1).
int ShapeOf(const Texture* t) {
  if (!t || t->width <= 0 || t->height <= 0) return 0;
  auto pot = [](int n) { return (n & (n - 1)) == 0; };
  return 1 | (t->linearFilter ? 2 : 0) | (t->repeat ? 4 : 0) | (pot(t->width) ? 8 : 0) | (pot(t->height) ? 16 : 0);
}

// The interface samples a picture with or without its mip chain (see TextureCache::Get).
int OverlayShapeOf(const Texture* t, bool chained) { return ShapeOf(t) | (chained ? 32 : 0); }

bool SameBatch(const DrawItem& a, const DrawItem& b) {
  return a.mesh->get() == b.mesh->get() && a.material == b.material && a.submesh == b.submesh;
}

struct Frustum {
  Vec4 planes[6];
  // `rect`: the part of the picture kept, in normalised device coordinates (x0, y0, x1, y1).
  explicit Frustum(const Mat4& vp, const Vec4& rect = Vec4(-1, -1, 1, 1)) {
    auto row = [&](int i) { return Vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 raw[6] = {r0 - rect.x * r3, rect.z * r3 - r0, r1 - rect.y * r3, rect.w * r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
      float len = glm::length(Vec3(raw[i]));
      planes[i] = len > 0 ? raw[i] / len : raw[i];
    }
  }
  bool Outside(const Vec3& c, float radius) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -radius) return true;
    return false;
  }
};

}  // namespace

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
  static constexpr int kScenePrograms = static_cast<int>(SceneShader::Count) * 2;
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
    SceneShader shader = SceneShader::Standard;
    Pass pass = Pass::Opaque;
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
  std::vector<DrawItem> background, opaque, transparent;
  // This frame's merged meshes (a deque: draw items point at its elements) and how many are in use.
  std::deque<MeshPtr> merged;
  size_t mergedUsed = 0;
  Mat4 identity{1};
  std::vector<uint32_t> mergeScratch;
  gl::SceneTarget sceneTarget;
  std::vector<Batch> batches;
  std::set<std::string> reportedShaders;
  int64_t frame = 0;
  Vec3 fogColor{0};  // this camera's, restored after an additive draw
  gl::ReflectionPass reflections;
  Vec4 viewport{0};  // of the view being drawn, for the reflections' screen-space look-up

  // The program of a variant, linked on first use; null when it does not build.
  gl::SceneProgram* Program(SceneShader shader, bool textured) {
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
  void NoteDrawState(int program, Pass pass, int shape) {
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

  SceneShader ShaderOf(const Material& m) {
    const std::string& s = m.shader;
    if (s == "Standard") return SceneShader::Standard;
    if (s == "Sky" || s.rfind("Skybox", 0) == 0) return SceneShader::Sky;
    if (s == "Unlit" || s.rfind("Unlit/", 0) == 0 || s.rfind("Particles", 0) == 0) return SceneShader::Unlit;
    if (reportedShaders.insert(s).second)
      LogErrorF(
          "render: material {} asks for shader \"{}\", which does not exist; it draws as Standard "
          "(use Standard, Unlit or Sky)",
          m.name, s);
    return SceneShader::Standard;
  }

  void RenderCamera(const Camera& cam, const std::vector<QueuedDraw>& queued, int width, int height,
                    RendererStats& stats);
  // Draws one view into the bound framebuffer, whose viewport and clear are done.
  void DrawView(const gl::ViewSetup& v, const std::vector<QueuedDraw>& queued, RendererStats& stats);
  void Collect(const gl::ViewSetup& v, const std::vector<QueuedDraw>& queued, const RenderEnvironment& env,
               RendererStats& stats);
  void DrawList(std::vector<DrawItem>& list, RendererStats& stats, Pass pass);
  // Runs of small single-use meshes of one material in a sorted opaque list become one item each.
  void MergeSmallMeshes(std::vector<DrawItem>& list);
  void DrawOverlay(int width, int height, RendererStats& stats);
  // What decides a view's picture (after Collect), added to `h` the same way whether the frame is
  // drawn or only looked at.
  void HashView(FrameHash& h, const Mat4& viewProjection, const RenderEnvironment& env) const;
  static void HashOverlay(FrameHash& h);
};

void GlRenderer::State::HashView(FrameHash& h, const Mat4& viewProjection, const RenderEnvironment& env) const {
  h.Add(viewProjection);
  h.Add(env.ambientLight);
  h.Add(env.fogColor);
  for (const auto* list : {&background, &opaque, &transparent})
    for (const DrawItem& it : *list) {
      h.Add(it.material);
      h.Add(it.material->Version());
      if (it.textured) h.Add(it.material->mainTexture()->Version());
      h.Add(it.mesh->get());
      h.Add((*it.mesh)->Version());
      h.Add(*it.world);
    }
}

void GlRenderer::State::HashOverlay(FrameHash& h) {
  OverlayList& list = Overlay();
  h.Bytes(list.vertices.data(), list.vertices.size() * sizeof(OverlayVertex));
  for (const OverlayDraw& d : list.draws) {
    h.Add(d.texture);
    if (d.texture) h.Add(d.texture->Version());
    h.Add(d.clip);
  }
}

bool GlRenderer::WouldRepeat(const std::vector<QueuedDraw>& queued) {
  State& s = *state_;
  // The cameras' own views, as RenderFrame hashes them (mirrored views follow from what these
  // show, so they are not looked at).
  FrameHash h;
  h.Add(width_);
  h.Add(height_);
  h.Add(renderScale_);
  const int sceneW = renderScale_ < 1 ? gl::SceneTarget::Scaled(width_, renderScale_) : width_;
  const int sceneH = renderScale_ < 1 ? gl::SceneTarget::Scaled(height_, renderScale_) : height_;
  RendererStats scratch;
  for (Camera* cam : Camera::allCameras()) {
    const int vx = static_cast<int>(cam->rect.x * static_cast<float>(sceneW));
    const int vy = static_cast<int>(cam->rect.y * static_cast<float>(sceneH));
    const int vw = static_cast<int>(cam->rect.z * static_cast<float>(sceneW));
    const int vh = static_cast<int>(cam->rect.w * static_cast<float>(sceneH));
    if (vw <= 0 || vh <= 0) continue;
    h.Add(cam->backgroundColor);
    const gl::ViewSetup v = gl::ViewSetup::Of(*cam, Vec4(vx, vy, vw, vh));
    const RenderEnvironment env = RenderSettings::Current();
    s.Collect(v, queued, env, scratch);
    s.HashView(h, v.projection * v.view, env);
  }
  State::HashOverlay(h);
  s.lookHash = h.value;
  s.looked = true;
  return s.drewAny && h.value == s.lastLookHash;
}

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
  return r;
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Resize(int width, int height) {
  width_ = width;
  height_ = height;
}

void GlRenderer::SetReflectionMode(ReflectionMode mode) { state_->reflections.SetMode(mode); }
bool GlRenderer::DrawsReflections() const { return state_->reflections.on(); }

void GlRenderer::WarmUp() {
  State& s = *state_;
  if (s.warmSteps.empty()) s.PlanWarmUp();
}

int GlRenderer::WarmUpsLeft() const { return static_cast<int>(state_->warmSteps.size() - state_->warmNext); }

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
  if (scaled) s.sceneTarget.End(width_, height_);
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

void GlRenderer::State::Collect(const gl::ViewSetup& v, const std::vector<QueuedDraw>& queued,
                                const RenderEnvironment& env, RendererStats& stats) {
  background.clear();
  opaque.clear();
  transparent.clear();
  const Mat4& view = v.view;
  const Frustum frustum(v.projection * view, v.cullRect);
  auto draws = [&](int layer) {
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(v.cullingMask) >> layer & 1u) != 0;
  };
  auto add = [&](const MeshPtr* mesh, Material* m, int submesh, const Mat4* world, int order) {
    DrawItem it{mesh, m, submesh, ShaderOf(*m), HasTexture(*m), world, order, 0};
    if (it.shader == SceneShader::Standard && v.reflections && reflections.Find(m->GetTexture("_ReflectionTex").get()))
      it.shader = SceneShader::Reflective;
    // Depth of the bounds' centre orders blending back to front; the size orders opaque batches.
    const Bounds& bounds = (*mesh)->GetBounds();
    it.viewDepth = (view * (*world * Vec4(bounds.Center(), 1))).z;
    const float scale =
        std::max({glm::length(Vec3((*world)[0])), glm::length(Vec3((*world)[1])), glm::length(Vec3((*world)[2]))});
    it.worldSize = glm::length(bounds.Size()) * scale;
    if (it.shader == SceneShader::Sky || m->renderQueue == RenderQueue::Background) {
      background.push_back(it);
    } else if (m->renderQueue == RenderQueue::Transparent) {
      transparent.push_back(it);
    } else {
      opaque.push_back(it);
    }
    ++stats.objects;
  };

  if (v.sky && env.skybox) {
    // The sky follows the camera. Its shader puts it on the far plane, so its size only has to keep
    // the sphere's polygons clear of the near plane.
    skyWorld = glm::translate(Mat4(1), v.eye) * glm::scale(Mat4(1), Vec3(v.skySize));
    background.push_back(
        DrawItem{&skyMesh, env.skybox.get(), 0, SceneShader::Sky, HasTexture(*env.skybox), &skyWorld, 0, 0});
  }

  for (MeshRenderer* r : render_detail::ActiveMeshRenderers().items()) {
    const GameObject& go = r->gameObject();
    if (!draws(go.layer) || r->materials.empty() || r == v.skip) continue;
    const MeshFilter* f = go.GetComponent<MeshFilter>();
    if (!f || !f->mesh) continue;
    const Mat4& world = go.transform().localToWorldMatrix();
    const Bounds& b = f->mesh->GetBounds();
    if (b.min != b.max) {
      const float scale =
          std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
      const Vec3 center = Vec3(world * Vec4(b.Center(), 1));
      if (frustum.Outside(center, 0.5f * glm::length(b.Size()) * scale)) continue;
    }
    const int subs = f->mesh->SubMeshCount();
    for (int i = 0; i < subs; ++i) {
      Material* m = r->materials[static_cast<size_t>(std::min(i, static_cast<int>(r->materials.size()) - 1))].get();
      if (m) add(&f->mesh, m, i, &world, r->sortingOrder);
    }
  }
  for (const QueuedDraw& q : queued) {
    if (!draws(q.layer)) continue;
    const int subs = q.mesh->SubMeshCount();
    for (int i = 0; i < subs; ++i) add(&q.mesh, q.material.get(), i, &q.world, q.sortingOrder);
  }

  // Opaque: grouped so that equal mesh and material sit together and become one instanced draw.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.shader != b.shader) return a.shader < b.shader;
    if (a.textured != b.textured) return a.textured < b.textured;
    if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
    if (a.mesh->get() != b.mesh->get()) return std::less<const Mesh*>()(a.mesh->get(), b.mesh->get());
    return a.submesh < b.submesh;
  });
  // Transparent: sorting order first, then far to near; equal neighbours still share a draw.
  std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.viewDepth > b.viewDepth;
  });
}

void GlRenderer::State::RenderCamera(const Camera& cam, const std::vector<QueuedDraw>& queued, int width, int height,
                                     RendererStats& stats) {
  const int vx = static_cast<int>(cam.rect.x * static_cast<float>(width));
  const int vy = static_cast<int>(cam.rect.y * static_cast<float>(height));
  const int vw = static_cast<int>(cam.rect.z * static_cast<float>(width));
  const int vh = static_cast<int>(cam.rect.w * static_cast<float>(height));
  if (vw <= 0 || vh <= 0) return;
  // Mirrored views first, into their own targets: this camera's surfaces sample them.
  const int shown = target;
  reflections.Render(
      cam, Vec4(vx, vy, vw, vh),
      [&](const gl::ViewSetup& v) {
        target = 2;
        DrawView(v, queued, stats);
        target = shown;
      },
      stats);
  glViewport(vx, vy, vw, vh);
  const bool partial = vx != 0 || vy != 0 || vw != width || vh != height;
  if (partial) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
  }
  glDepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  if (partial) glDisable(GL_SCISSOR_TEST);
  // The frame stays opaque: a material's alpha only blends, it never reaches the framebuffer,
  // which a desktop compositor would otherwise show as a see-through window and a PNG as holes.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  hash.Add(cam.backgroundColor);
  DrawView(gl::ViewSetup::Of(cam, Vec4(vx, vy, vw, vh)), queued, stats);
}

void GlRenderer::State::DrawView(const gl::ViewSetup& v, const std::vector<QueuedDraw>& queued, RendererStats& stats) {
  const RenderEnvironment env = RenderSettings::Current();
  viewport = v.viewport;
  Collect(v, queued, env, stats);
  const Mat4 vp = v.projection * v.view;
  HashView(hash, vp, env);
  // After the hash: the merged meshes are new every frame, the picture they make is not.
  MergeSmallMeshes(opaque);

  // Per-view uniforms: each program gets them when it is first bound in this view.
  const Light* light = Light::Main();
  const float fogSpan = std::max(env.fogEndDistance - env.fogStartDistance, 1e-4f);
  ++viewSerial;
  view.viewProj = vp;
  view.eye = v.eye;
  view.forward = v.forward;
  view.lightDir = light ? glm::normalize(light->transform().forward()) : Vec3(0, -1, 0);
  view.lightColor = light ? Vec3(light->color) * light->intensity : Vec3(0);
  view.ambient = env.ambientLight;
  view.fog = Vec4(env.fogStartDistance, 1.0f / fogSpan, env.fog ? 1.0f : 0.0f, 0);
  view.fogColor = env.fogColor;
  view.viewport = Vec4(viewport.x, viewport.y, 1.0f / std::max(viewport.z, 1.0f), 1.0f / std::max(viewport.w, 1.0f));
  fogColor = Vec3(env.fogColor);

  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  DrawList(opaque, stats, Pass::Opaque);
  // The sky sits on the far plane (its shader puts it there): drawn after the opaque pass it
  // costs only the pixels nothing else covered, and still ends behind everything.
  glDepthMask(GL_FALSE);
  DrawList(background, stats, Pass::Background);
  glEnable(GL_BLEND);
  DrawList(transparent, stats, Pass::Alpha);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void GlRenderer::State::ApplyView(const gl::SceneProgram& p) const {
  glUseProgram(p.program.get());
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &view.viewProj[0][0]);
  glUniform3fv(p.cameraPos, 1, &view.eye[0]);
  glUniform3fv(p.cameraForward, 1, &view.forward[0]);
  glUniform3fv(p.lightDir, 1, &view.lightDir[0]);
  glUniform3fv(p.lightColor, 1, &view.lightColor[0]);
  glUniform3f(p.ambient, view.ambient.r, view.ambient.g, view.ambient.b);
  glUniform4fv(p.fog, 1, &view.fog[0]);
  glUniform3f(p.fogColor, view.fogColor.r, view.fogColor.g, view.fogColor.b);
  if (p.viewport >= 0) glUniform4fv(p.viewport, 1, &view.viewport[0]);
}

void GlRenderer::State::MergeSmallMeshes(std::vector<DrawItem>& list) {
  // Small enough that moving it on the CPU costs less than the draw call it saves.
  constexpr size_t kMaxVertices = 600;
  // Merging is for many small pieces (fruit halves, debris). A mesh this large (bounds diagonal in
  // world units) is a piece of scenery, such as a ground chunk that the frustum test keeps or drops
  // on its own: drawn alone it costs one call, merged it would be moved and uploaded every frame.
  constexpr float kMaxWorldSize = 16;
  const size_t n = list.size();
  // A mesh (submesh) drawn once in this list: an instanced draw is already one call.
  auto single = [&](size_t i) {
    const DrawItem& it = list[i];
    return (*it.mesh)->positions.size() <= kMaxVertices && it.worldSize <= kMaxWorldSize &&
           (i == 0 || !SameBatch(list[i - 1], it)) && (i + 1 == n || !SameBatch(list[i + 1], it));
  };
  auto compatible = [](const DrawItem& a, const DrawItem& b) {
    return a.shader == b.shader && a.textured == b.textured && a.material == b.material;
  };
  std::vector<DrawItem> out;
  out.reserve(n);
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    if (single(i))
      while (j < n && compatible(list[i], list[j]) && single(j)) ++j;
    if (j - i < 2) {
      out.insert(out.end(), list.begin() + static_cast<std::ptrdiff_t>(i),
                 list.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
      continue;
    }
    if (mergedUsed == merged.size()) merged.push_back(std::make_shared<Mesh>());
    MeshPtr& slot = merged[mergedUsed++];
    Mesh& m = *slot;
    m.positions.clear();
    m.normals.clear();
    m.uvs.clear();
    m.colors.clear();
    m.indices.clear();
    DrawItem d = list[i];
    for (size_t k = i; k < j; ++k) {
      render_detail::AppendPlaced(m, **list[k].mesh, list[k].submesh, *list[k].world, mergeScratch);
      d.worldSize = std::max(d.worldSize, list[k].worldSize);
    }
    m.MarkChanged();
    d.mesh = &slot;
    d.submesh = 0;
    d.world = &identity;
    out.push_back(d);
    i = j;
  }
  list.swap(out);
}

void GlRenderer::State::DrawList(std::vector<DrawItem>& list, RendererStats& stats, Pass pass) {
  if (list.empty()) return;
  const bool transparent = pass == Pass::Alpha || pass == Pass::Additive;
  // Instance matrices for the whole list go up in one buffer; each batch points into it.
  instanceData.clear();
  batches.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    if (batches.empty() || !SameBatch(*batches.back().item, list[i]))
      batches.push_back(Batch{instanceData.size(), 0, &list[i], 0});
    instanceData.push_back(*list[i].world);
    ++batches.back().count;
    batches.back().size = std::max(batches.back().size, list[i].worldSize);
  }
  // Opaque: small things first, the ground last. Small objects mostly stand in front of the large
  // surfaces (road, terrain, meadow), and a large surface drawn last is shaded only where nothing
  // covers it; ordering by centre distance fails for ground planes, whose centre says nothing about
  // which pixels they own. Measured on the play scene: 22.5 → 20 ms a frame in software.
  if (!transparent)
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.size < b.size; });
  glBindBuffer(GL_ARRAY_BUFFER, instances.get());
  const size_t bytes = instanceData.size() * sizeof(Mat4);
  if (bytes > instanceCapacity) {
    instanceCapacity = std::max(bytes, instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData.data());
  // New and edited meshes go up before the first draw of the list: an upload between draws makes a
  // software driver finish the draws queued before it.
  for (const Batch& b : batches) meshes.Get(*b.item->mesh, instances.get());

  const gl::SceneProgram* bound = nullptr;
  for (const Batch& b : batches) {
    const DrawItem& it = *b.item;
    const Mesh& mesh = **it.mesh;
    gl::GpuMesh* g = meshes.Get(*it.mesh, instances.get());
    if (!g) continue;
    const SubMesh sm = mesh.GetSubMesh(it.submesh);
    if (sm.indexCount == 0 || static_cast<GLsizei>(sm.firstIndex + sm.indexCount) > g->indexCount) continue;
    const gl::SceneProgram* program = Program(it.shader, it.textured);
    if (!program) continue;
    const gl::SceneProgram& p = *program;
    if (&p != bound) {
      glUseProgram(p.program.get());
      bound = &p;
    }
    const Material& m = *it.material;
    NoteDrawState(static_cast<int>(it.shader) * 2 + (it.textured ? 1 : 0),
                  transparent && m.blend == BlendMode::Additive ? Pass::Additive : pass,
                  it.textured ? ShapeOf(m.mainTexture().get()) : 0);
    const Color c = m.color();
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    const Color fres = m.HasProperty("_FresnelColor") ? m.GetColor("_FresnelColor") : Color(0);
    glUniform3f(p.fresnel, fres.r, fres.g, fres.b);
    const Vec4 tiling = m.HasProperty("_Tiling") ? m.GetVector("_Tiling") : Vec4(1);
    glUniform2f(p.tiling, tiling.x, tiling.y);
    glUniform2f(p.offset, m.GetFloat("_offset_U"), m.GetFloat("_offset_V"));
    if (it.shader == SceneShader::Sky) {
      const Color top = m.HasProperty("_TopColor") ? m.GetColor("_TopColor") : Color(0.33f, 0.58f, 0.93f, 1);
      const Color bottom = m.HasProperty("_BottomColor") ? m.GetColor("_BottomColor") : Color(0.86f, 0.92f, 1, 1);
      const Color horizon = m.GetColor("_HorizonColor");
      glUniform4f(p.skyTop, top.r, top.g, top.b, top.a);
      glUniform4f(p.skyBottom, bottom.r, bottom.g, bottom.b, bottom.a);
      glUniform4f(p.skyHorizon, horizon.r, horizon.g, horizon.b, horizon.a);
      glUniform1f(p.skyHasHorizon, m.HasProperty("_HorizonColor") ? 1.0f : 0.0f);
      const Bounds& bb = mesh.GetBounds();
      const float h = bb.max.y - bb.min.y;
      glUniform2f(p.skyRange, bb.min.y, h > 0 ? 1.0f / h : 0.0f);
    }
    if (transparent) {
      if (m.blend == BlendMode::Additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        // Fog over an additive draw must fade it out, not add fog colour on top.
        glUniform3f(p.fogColor, 0, 0, 0);
      } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
    }
    if (it.textured) glBindTexture(GL_TEXTURE_2D, textures.Get(m.mainTexture().get()));
    if (it.shader == SceneShader::Reflective) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, reflections.Find(m.GetTexture("_ReflectionTex").get()));
      glActiveTexture(GL_TEXTURE0);
      glUniform1f(p.reflect, m.GetFloat("_ReflectionStrength"));
    }
    if (m.doubleSided || it.shader == SceneShader::Sky)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);

    glBindVertexArray(g->vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, instances.get());
    for (GLuint col = 0; col < 4; ++col)
      glVertexAttribPointer(gl::kModel + col, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                            reinterpret_cast<const void*>(b.first * sizeof(Mat4) + col * sizeof(Vec4)));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<uintptr_t>(sm.firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
    if (b.count > 1) ++stats.instancedDraws;
    stats.triangles += static_cast<int>(sm.indexCount / 3 * b.count);
    if (transparent && m.blend == BlendMode::Additive) glUniform3fv(p.fogColor, 1, &fogColor[0]);
  }
  glBindVertexArray(0);
}

void GlRenderer::State::PlanWarmUp() {
  // Stand-ins for the usual texture shapes (filtered, clamped, mipmapped; sides both a power of two
  // or neither), so the driver's per-texture variants are built as well: llvmpipe builds its
  // sampling code per such shape. Pictures with one side a power of two and one not are rare and
  // are left to be built when first drawn.
  const int sides[][2] = {{4, 4}, {6, 6}};
  for (bool chained : {true, false}) {
    for (const auto& wh : sides) {
      std::vector<uint8_t> px(static_cast<size_t>(wh[0] * wh[1]) * 4, 255);
      warmTextures.push_back(Texture::FromPixels(wh[0], wh[1], std::move(px), "warm-up"));
      warmChained.push_back(chained);
    }
  }
  // One triangle over the whole viewport, wound as the engine's meshes are (clockwise).
  warmMesh = std::make_shared<Mesh>();
  warmMesh->positions = {Vec3(-1, -1, 0.5f), Vec3(-1, 3, 0.5f), Vec3(3, -1, 0.5f)};
  warmMesh->normals.assign(3, Vec3(0, 0, -1));
  warmMesh->uvs = {Vec2(0, 0), Vec2(0, 2), Vec2(2, 0)};
  warmMesh->colors.assign(3, Color(1));
  warmMesh->indices = {0, 1, 2};
  warmMesh->MarkChanged();

  using K = WarmStep::Kind;
  warmSteps.push_back({K::Link});
  const int shapes = static_cast<int>(warmTextures.size());
  for (int t = 0; t < shapes; ++t) warmSteps.push_back({K::Upload, SceneShader::Standard, Pass::Opaque, t});
  // In the order a first frame needs them: the scene's opaque and sky draws, the interface, then
  // what only effects and cutting use.
  // 3D draws always sample a chain: the stand-ins without one are for the interface only.
  auto scene = [&](SceneShader shader, Pass pass) {
    for (int t = -1; t < shapes; ++t)
      if (t < 0 || warmChained[static_cast<size_t>(t)]) warmSteps.push_back({K::Scene, shader, pass, t});
  };
  scene(SceneShader::Standard, Pass::Opaque);
  scene(SceneShader::Unlit, Pass::Opaque);
  scene(SceneShader::Sky, Pass::Background);
  for (int t = -1; t < shapes; ++t) warmSteps.push_back({K::Overlay, SceneShader::Standard, Pass::Overlay, t});
  for (Pass pass : {Pass::Alpha, Pass::Additive}) {
    scene(SceneShader::Standard, pass);
    scene(SceneShader::Unlit, pass);
  }
  if (reflections.on()) scene(SceneShader::Reflective, Pass::Opaque);
}

int GlRenderer::State::RunWarmUp(int budget) {
  if (warmNext >= warmSteps.size()) return 0;
  // Draws touch pixel (0, 0) only; uploads run as in a frame, without the scissor (with it, a
  // driver may pick another way to build mipmaps, and warm the wrong one).
  auto onePixel = [](bool on) {
    if (on) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, 0, 1, 1);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  };
  ++viewSerial;
  view = ViewUniforms{};  // identity: the triangle's positions are already clip coordinates
  static const char* const kShaderNames[] = {"Standard", "Unlit", "Sky", "Standard"};
  int done = 0;
  while (done < budget && warmNext < warmSteps.size()) {
    ++done;
    const WarmStep w = warmSteps[warmNext++];
    Texture* texture = w.texture >= 0 ? warmTextures[static_cast<size_t>(w.texture)].get() : nullptr;
    switch (w.kind) {
      case WarmStep::Link:
        for (int i = 0; i < kScenePrograms; ++i) Program(static_cast<SceneShader>(i / 2), i % 2 == 1);
        break;
      case WarmStep::Upload:
        onePixel(false);
        textures.Get(texture, warmChained[static_cast<size_t>(w.texture)]);
        break;
      case WarmStep::Overlay: {
        onePixel(true);
        BeginOverlayState(1, 1);
        glBindVertexArray(overlayVao.get());
        const OverlayVertex quad[4] = {{Vec2(0, 0), Vec2(0, 0), Color(1)},
                                       {Vec2(0, 1), Vec2(0, 1), Color(1)},
                                       {Vec2(1, 1), Vec2(1, 1), Color(1)},
                                       {Vec2(1, 0), Vec2(1, 0), Color(1)}};
        glBindBuffer(GL_ARRAY_BUFFER, overlayVertices.get());
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
        EnsureOverlayQuads(1);
        const bool chained = w.texture < 0 || warmChained[static_cast<size_t>(w.texture)];
        const GLuint bound = textures.Get(texture, chained);
        glBindTexture(GL_TEXTURE_2D, bound);
        NoteDrawState(kScenePrograms, Pass::Overlay, OverlayShapeOf(texture, textures.HasChain(bound)));
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        break;
      }
      case WarmStep::Scene: {
        Material m(kShaderNames[static_cast<int>(w.shader)]);
        m.renderQueue = w.pass == Pass::Opaque       ? RenderQueue::Opaque
                        : w.pass == Pass::Background ? RenderQueue::Background
                                                     : RenderQueue::Transparent;
        m.blend = w.pass == Pass::Additive ? BlendMode::Additive : BlendMode::Alpha;
        if (texture) m.SetMainTexture(warmTextures[static_cast<size_t>(w.texture)]);
        std::vector<DrawItem> list{DrawItem{&warmMesh, &m, 0, w.shader, texture != nullptr, &identity, 0, 0, 0}};
        // The pass's state as DrawView sets it.
        onePixel(true);
        glViewport(0, 0, 1, 1);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(w.pass == Pass::Opaque ? GL_TRUE : GL_FALSE);
        if (w.pass == Pass::Alpha || w.pass == Pass::Additive)
          glEnable(GL_BLEND);
        else
          glDisable(GL_BLEND);
        RendererStats scratch;
        DrawList(list, scratch, w.pass == Pass::Additive ? Pass::Alpha : w.pass);
        glDisable(GL_BLEND);
        break;
      }
    }
  }
  // The pixel drawn into goes back to what a clear leaves; the frame's own drawing follows.
  onePixel(true);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  ++viewSerial;
  return done;
}

void GlRenderer::State::EnsureOverlayQuads(size_t quads) {
  if (quads <= overlayQuadCapacity) return;
  overlayQuadCapacity = std::max(quads, overlayQuadCapacity * 2);
  std::vector<uint32_t> idx;
  idx.reserve(overlayQuadCapacity * 6);
  for (uint32_t q = 0; q < overlayQuadCapacity; ++q) {
    const uint32_t v = q * 4;  // corners: bottom-left, top-left, top-right, bottom-right
    idx.insert(idx.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
}

void GlRenderer::State::BeginOverlayState(int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Alpha stays out of the framebuffer here too (see RenderCamera), also on a frame no camera drew.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlay.program.get());
  glUniform2f(overlay.screen, static_cast<float>(width), static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::State::DrawOverlay(int width, int height, RendererStats& stats) {
  OverlayList& list = Overlay();
  HashOverlay(hash);
  if (list.draws.empty() || list.vertices.empty()) return;
  const size_t quads = list.vertices.size() / 4;
  glBindVertexArray(overlayVao.get());
  glBindBuffer(GL_ARRAY_BUFFER, overlayVertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(OverlayVertex)),
               list.vertices.data(), GL_STREAM_DRAW);
  EnsureOverlayQuads(quads);
  BeginOverlayState(width, height);
  for (const OverlayDraw& d : list.draws) {
    if (d.vertexCount < 4 || d.firstVertex + d.vertexCount > list.vertices.size()) continue;
    const bool clip = d.clip.z > 0 && d.clip.w > 0;
    if (clip) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(d.clip.x), static_cast<GLint>(d.clip.y), static_cast<GLsizei>(d.clip.z),
                static_cast<GLsizei>(d.clip.w));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    const GLuint bound = textures.Get(d.texture, d.minified);
    glBindTexture(GL_TEXTURE_2D, bound);
    NoteDrawState(kScenePrograms, Pass::Overlay, OverlayShapeOf(d.texture, textures.HasChain(bound)));
    double covered = 0;
    for (uint32_t v = d.firstVertex; v + 3 < d.firstVertex + d.vertexCount; v += 4) {
      const Vec2 p0 = list.vertices[v].position, p1 = list.vertices[v + 1].position;
      const Vec2 p2 = list.vertices[v + 2].position, p3 = list.vertices[v + 3].position;
      auto cross = [](Vec2 a, Vec2 b) { return static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x; };
      covered += (std::fabs(cross(p1 - p0, p2 - p0)) + std::fabs(cross(p2 - p0, p3 - p0))) * 0.5;
    }
    stats.overlayPixels += static_cast<int64_t>(covered + 0.5);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.vertexCount / 4 * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(d.firstVertex / 4 * 6) * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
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
