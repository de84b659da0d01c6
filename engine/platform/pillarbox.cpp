#include "engine/platform/pillarbox.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {

// The page's sides (app/web/index.html): #4fb3f6 at the top to #9fdcff at the bottom.
constexpr float kTop[3] = {0x4f / 255.0f, 0xb3 / 255.0f, 0xf6 / 255.0f};
constexpr float kBottom[3] = {0x9f / 255.0f, 0xdc / 255.0f, 0xff / 255.0f};
// Bands of this many rows, each one clear: no shader, and at most a step of one or two levels of
// 255 between bands on a 1080-row screen, which the eye does not see.
constexpr int kBandRows = 8;

void FillBars(int drawableWidth, int drawableHeight, const ViewRect& view) {
  glEnable(GL_SCISSOR_TEST);
  for (int y = 0; y < drawableHeight; y += kBandRows) {
    const int rows = std::min(kBandRows, drawableHeight - y);
    // y counts from the bottom; t is 0 at the top row and 1 at the bottom one.
    const float t =
        1.0f - (static_cast<float>(y) + 0.5f * static_cast<float>(rows)) / static_cast<float>(drawableHeight);
    glClearColor(kTop[0] + (kBottom[0] - kTop[0]) * t, kTop[1] + (kBottom[1] - kTop[1]) * t,
                 kTop[2] + (kBottom[2] - kTop[2]) * t, 1.0f);
    glScissor(0, y, view.x, rows);
    glClear(GL_COLOR_BUFFER_BIT);
    const int right = view.x + view.width;
    glScissor(right, y, drawableWidth - right, rows);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace

Pillarbox::~Pillarbox() { Release(); }

void Pillarbox::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  framebuffer_ = color_ = 0;
  width_ = height_ = 0;
}

void Pillarbox::Present(const ViewRect& view, int drawableWidth, int drawableHeight) {
  if (failed_ || view.width <= 0 || view.height <= 0 || view.x <= 0) return;
  if (!framebuffer_ || view.width != width_ || view.height != height_) {
    Release();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, view.width, view.height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      // The picture then stays at the left, unstretched: still playable.
      LogWarnF("platform: no {} × {} framebuffer here, so the game is not centred in the window", view.width,
               view.height);
      Release();
      failed_ = true;
      return;
    }
    width_ = view.width;
    height_ = view.height;
  }
  GLfloat clear[4] = {0, 0, 0, 1};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glDisable(GL_SCISSOR_TEST);
  // The drawn view, out of the way …
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glBlitFramebuffer(0, 0, view.width, view.height, 0, 0, view.width, view.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // … the bars over everything outside its place, and the view back in its place.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  FillBars(drawableWidth, drawableHeight, view);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBlitFramebuffer(0, 0, view.width, view.height, view.x, view.y, view.x + view.width, view.y + view.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

}  // namespace engine
