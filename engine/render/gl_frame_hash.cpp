// What decides a frame's picture, hashed to tell a frame that would repeat the last one.
#include "engine/render/camera.h"
#include "engine/render/detail/gl_renderer_state.h"
#include "engine/render/overlay.h"

namespace engine {

using render_detail::DrawItem;

// Reads the lists that Collect has just filled, in draw order, so it must run after Collect for
// the same view. Versions stand in for contents: a mesh or material edited in place keeps its
// address but still changes the hash.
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
      // The matrix itself is hashed, not its address, so an object that merely moved counts as a
      // change.
      h.Add(*it.world);
    }
}

// Shared by WouldRepeat and DrawOverlay, so both hash the interface alike. A draw without a
// texture adds only its null pointer and its clip.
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
  // Collect counts objects as it goes; these counts land here and stay out of the frame's
  // statistics.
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
    // Collect clears and refills the same lists for each camera, so a view must be hashed before
    // the next one is collected.
    s.Collect(v, queued, env, scratch);
    s.HashView(h, v.projection * v.view, env);
  }
  State::HashOverlay(h);
  s.lookHash = h.value;
  s.looked = true;
  return s.drewAny && h.value == s.lastLookHash;
}

}  // namespace engine
