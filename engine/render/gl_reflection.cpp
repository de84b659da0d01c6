#include "engine/render/detail/gl_reflection.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/detail/gl_shaders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/planar_reflection.h"

namespace engine::gl {

namespace {

inline void DeleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
using Renderbuffer = Name<DeleteRenderbuffer>;

// A full-screen triangle from the vertex index alone, and one direction of a 9-tap Gaussian read
// in five bilinear fetches (the taps between texel centres weigh two texels each).
const char* kBlurVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kBlurFragment = R"(
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_step;  // one texel along the blurred axis, times the strength
out vec4 o_color;
void main() {
  vec3 c = texture(u_source, v_uv).rgb * 0.2270270;
  c += (texture(u_source, v_uv + u_step * 1.3846154).rgb + texture(u_source, v_uv - u_step * 1.3846154).rgb) * 0.3162162;
  c += (texture(u_source, v_uv + u_step * 3.2307692).rgb + texture(u_source, v_uv - u_step * 3.2307692).rgb) * 0.0702703;
  o_color = vec4(c, 1.0);
}
)";

// Where the surface lands on screen, as normalised device coordinates of its bounds' corners.
// False when the bounds are wholly outside one side of the view volume.
bool ScreenRect(const Bounds& b, const Mat4& toClip, Vec4& rect) {
  int outside[6] = {0, 0, 0, 0, 0, 0};
  bool behind = false;
  Vec2 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const Vec3 p((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
    const Vec4 c = toClip * Vec4(p, 1);
    outside[0] += c.x<-c.w, outside[1] += c.x> c.w, outside[2] += c.y < -c.w;
    outside[3] += c.y > c.w, outside[4] += c.z<-c.w, outside[5] += c.z> c.w;
    if (c.w <= 1e-5f) {
      behind = true;
      continue;
    }
    lo = glm::min(lo, Vec2(c) / c.w);
    hi = glm::max(hi, Vec2(c) / c.w);
  }
  for (int n : outside)
    if (n == 8) return false;
  // A corner behind the eye projects through it, mirrored: the rectangle is then unknown.
  rect = behind ? Vec4(-1, -1, 1, 1) : Vec4(glm::max(lo, Vec2(-1)), glm::min(hi, Vec2(1)));
  return rect.x < rect.z && rect.y < rect.w;
}

}  // namespace

ViewSetup ViewSetup::Of(const Camera& camera, const Vec4& viewport) {
  ViewSetup v;
  v.view = camera.worldToCameraMatrix();
  v.projection = camera.projectionMatrix();
  v.eye = camera.transform().position();
  v.forward = glm::normalize(camera.transform().forward());
  v.cullingMask = camera.cullingMask;
  v.sky = camera.clearFlags == CameraClearFlags::Skybox;
  v.skySize = std::max(camera.farClipPlane, camera.nearClipPlane * 4);
  v.viewport = viewport;
  return v;
}

struct ReflectionPass::Target {
  std::weak_ptr<engine::Texture> owner;  // tells a new texture at a reused address
  int width = 0, height = 0;
  gl::Texture color, spare;  // spare: the blur's half-way image
  Renderbuffer depth;
  Framebuffer fbo, spareFbo;
  int64_t view = -1;  // the Render call that last drew it
  bool broken = false;
};

struct ReflectionPass::Blur {
  Program program;
  GLint source = -1, step = -1;
  VertexArray vao;
};

ReflectionPass::ReflectionPass() {
  software_ = RendererIsSoftware();
  on_ = !software_;
}
ReflectionPass::~ReflectionPass() = default;

GLuint ReflectionPass::Find(const engine::Texture* texture) const {
  auto it = targets_.find(texture);
  return it != targets_.end() && it->second->view == view_ ? it->second->color.get() : 0;
}

void ReflectionPass::Collect() {
  for (auto it = targets_.begin(); it != targets_.end();)
    it = it->second->owner.expired() ? targets_.erase(it) : std::next(it);
}

ReflectionPass::Target* ReflectionPass::Prepare(const std::shared_ptr<engine::Texture>& texture, int width,
                                                int height) {
  std::unique_ptr<Target>& slot = targets_[texture.get()];
  if (slot && slot->owner.lock() != texture) slot.reset();
  if (!slot) {
    slot = std::make_unique<Target>();
    slot->owner = texture;
    slot->color = MakeTexture();
    slot->spare = MakeTexture();
    GLuint ids[2] = {0, 0};
    glGenFramebuffers(2, ids);
    slot->fbo = Framebuffer(ids[0]);
    slot->spareFbo = Framebuffer(ids[1]);
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    slot->depth = Renderbuffer(rb);
  }
  Target& t = *slot;
  if (t.broken) return nullptr;
  if (t.width != width || t.height != height) {
    for (GLuint tex : {t.color.get(), t.spare.get()}) {
      glBindTexture(GL_TEXTURE_2D, tex);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color.get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth.get());
    const GLenum a = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, t.spareFbo.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.spare.get(), 0);
    const GLenum b = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (a != GL_FRAMEBUFFER_COMPLETE || b != GL_FRAMEBUFFER_COMPLETE) {
      LogErrorF(
          "render: the {} x {} reflection target cannot be drawn into (framebuffer status 0x{:x}, 0x{:x}); "
          "this surface draws without its reflection",
          width, height, a, b);
      t.broken = true;
      return nullptr;
    }
    t.width = width;
    t.height = height;
  }
  texture->width = width;
  texture->height = height;
  return &t;
}

void ReflectionPass::RunBlur(Target& t, float strength) {
  if (!blur_) {
    blur_ = std::make_unique<Blur>();
    blur_->program = LinkProgram("", kBlurVertex, kBlurFragment, "reflection blur");
    blur_->vao = MakeVertexArray();
    if (blur_->program) {
      blur_->source = glGetUniformLocation(blur_->program.get(), "u_source");
      blur_->step = glGetUniformLocation(blur_->program.get(), "u_step");
    }
  }
  if (!blur_->program) return;  // said once when it failed to build; the reflection stays sharp
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(blur_->program.get());
  glUniform1i(blur_->source, 0);
  glBindVertexArray(blur_->vao.get());
  glActiveTexture(GL_TEXTURE0);
  // Across into the spare image, then down back into the reflection.
  glBindFramebuffer(GL_FRAMEBUFFER, t.spareFbo.get());
  glBindTexture(GL_TEXTURE_2D, t.color.get());
  glUniform2f(blur_->step, strength / static_cast<float>(t.width), 0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo.get());
  glBindTexture(GL_TEXTURE_2D, t.spare.get());
  glUniform2f(blur_->step, 0, strength / static_cast<float>(t.height));
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void ReflectionPass::Render(const Camera& camera, const Vec4& viewport, const DrawView& draw, RendererStats& stats) {
  ++view_;
  const std::vector<PlanarReflection*>& active = PlanarReflection::Active();
  if (!on_ || active.empty() || viewport.z < 1 || viewport.w < 1) return;
  const Mat4 cameraClip = camera.viewProjectionMatrix();
  const Vec3 eye = camera.transform().position();
  bool drew = false;
  for (PlanarReflection* p : active) {
    if (p->strength <= 0) continue;
    MeshRenderer* surface = p->BindSurface();
    if (!surface || !surface->isActiveAndEnabled() || !camera.DrawsLayer(p->gameObject().layer)) continue;
    const MeshFilter* filter = p->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) continue;
    const Vec4 plane = p->WorldPlane();
    // Seen from below (or edge on) a mirror shows nothing of the upper side.
    if (glm::dot(Vec3(plane), eye) + plane.w <= std::max(p->clipOffset, 1e-4f)) continue;
    Vec4 rect;
    if (!ScreenRect(filter->mesh->GetBounds(), cameraClip * p->transform().localToWorldMatrix(), rect)) continue;

    const float scale = std::clamp(p->textureScale, 0.05f, 1.0f);
    const int width = std::max(1, static_cast<int>(std::lround(viewport.z * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(viewport.w * scale)));
    Target* t = Prepare(p->texture(), width, height);
    if (!t) continue;

    // Only the texels under the surface are needed, plus what bilinear reads and the blur reach.
    const float reach = p->blur ? std::ceil(3.3f * std::max(p->blurStrength, 0.0f)) : 0.0f;
    const float margin = 2 + 2 * reach;
    const int x0 = std::max(0, static_cast<int>(std::floor((rect.x * 0.5f + 0.5f) * width - margin)));
    const int y0 = std::max(0, static_cast<int>(std::floor((rect.y * 0.5f + 0.5f) * height - margin)));
    const int x1 = std::min(width, static_cast<int>(std::ceil((rect.z * 0.5f + 0.5f) * width + margin)));
    const int y1 = std::min(height, static_cast<int>(std::ceil((rect.w * 0.5f + 0.5f) * height + margin)));

    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo.get());
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    ViewSetup v = ViewSetup::Of(camera, Vec4(0, 0, width, height));
    const Mat4 mirror = PlanarReflection::MirrorMatrix(plane);
    v.view = p->ReflectedView(camera);
    v.projection = p->ReflectedProjection(camera);
    v.eye = Vec3(mirror * Vec4(eye, 1));
    v.forward = glm::normalize(Vec3(mirror * Vec4(v.forward, 0)));
    v.cullingMask = camera.cullingMask & p->cullingMask;
    // What the mirror does not cover on screen need not be drawn: a far stage culls nearly all.
    v.cullRect = rect;
    v.skip = surface;
    v.reflections = false;
    // The mirror turns every triangle's winding.
    glFrontFace(GL_CCW);
    draw(v);
    glFrontFace(GL_CW);
    if (p->blur && p->blurStrength > 0) RunBlur(*t, p->blurStrength);
    t->view = view_;
    ++stats.reflections;
    drew = true;
  }
  if (drew) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // A software rasteriser that meets a draw sampling a texture still queued for drawing ends the
    // frame's pass there and starts another, storing and reloading the whole framebuffer: about
    // 2 ms at 720 × 1280 on two threads, more than the reflection itself. Waiting here, before the
    // camera's pass has begun, costs only the reflection's own drawing. A GPU orders the two
    // passes itself, and a wait would only stall it.
    if (software_) glFinish();
  }
}

}  // namespace engine::gl
