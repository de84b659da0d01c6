/*
 * Draws the scene into an off-screen framebuffer at a fraction of the full size and then stretches
 * it over the default one. Begin makes or reuses the target and binds it, the caller draws, and
 * End copies the colour across and leaves framebuffer 0 bound. When Begin returns false,
 * framebuffer 0 is already bound and the scene goes straight there, with nothing for End to copy.
 */
#include "engine/render/detail/scene_target.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::gl {

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

// A scale that is not finite counts as 1 and others are held to 0.25 to 1, so 1280 at 0.5 gives
// 640. The floor of 1 matters for tiny sizes: 1 at 0.25 rounds to 0.
int SceneTarget::Scaled(int size, float scale) {
  const float s = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f);
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * s)));
}

bool SceneTarget::Begin(int width, int height, float scale) {
  const int w = Scaled(width, scale), h = Scaled(height, scale);
  if (failed_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  if (w != width_ || h != height_ || !framebuffer_) {
    Release();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      LogErrorF("render: a {} × {} scene target is not supported here; the scene draws at full size", w, h);
      Release();
      // Remembered for the life of this object, so later frames neither retry nor log again,
      // whatever size they ask for.
      failed_ = true;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
    width_ = w;
    height_ = h;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

void SceneTarget::End(int width, int height, Filter filter) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A blit obeys the scissor test, so a rectangle left over from the scene would cut the copy.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    filter == Filter::Nearest ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
