// A camera's view: its mirrored views, its clear, the per-view uniforms and its passes in order.
#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/detail/gl_renderer_state.h"
#include "engine/render/light.h"

namespace engine {

using render_detail::Pass;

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
  // The mirrors leave the default framebuffer bound; a scaled scene goes back to its own target.
  if (shown == 1) sceneTarget.Bind();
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

}  // namespace engine
