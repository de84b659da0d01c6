#pragma once
// An OpenGL ES 3.0 context without any window or display: EGL's surfaceless platform (Mesa) with a
// pbuffer the size of the picture. The SDL window's offscreen driver is the usual headless path;
// this is its fallback where SDL cannot start video at all (a stripped-down server), and a
// lighter context for tools that only render to files. RAII: the context, surface and display
// connection end with the object, and whatever context was current before it was made is current
// again afterwards (an SDL window's, which SDL believes still current). Needs EGL, linked by the
// render module.
namespace engine {

class EglOffscreenContext {
 public:
  // Check ok(); on failure the log says which EGL step failed and what to install.
  EglOffscreenContext(int width, int height);
  ~EglOffscreenContext();
  EglOffscreenContext(const EglOffscreenContext&) = delete;
  EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

  bool ok() const { return context_ != nullptr; }
  bool MakeCurrent();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void* display_ = nullptr;  // EGLDisplay
  void* surface_ = nullptr;  // EGLSurface
  void* context_ = nullptr;  // EGLContext
  void* previousDisplay_ = nullptr;
  void* previousDraw_ = nullptr;
  void* previousRead_ = nullptr;
  void* previousContext_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
