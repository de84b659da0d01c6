/*
 * Builds an offscreen OpenGL ES 3.0 context on Mesa's surfaceless EGL platform and puts the
 * caller's earlier context back on destruction. The constructor goes through display, config,
 * pbuffer, API and context in turn, then makes the result current. A failing step logs and returns
 * early, leaving context_ null, which ok() reports, and any surface already made to the
 * destructor.
 */
#include "engine/platform/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {

// Returns false so that a caller can log and fail in one statement, as MakeCurrent does.
// eglGetError describes the latest EGL call on this thread, so no other EGL call may come between
// the failing one and this.
bool Fail(const char* step) {
  LogErrorF("platform: no offscreen GL ES context: {} failed (EGL error 0x{:x}; install Mesa's EGL: libegl-mesa0)",
            step, static_cast<unsigned>(eglGetError()));
  return false;
}

EGLDisplay SurfacelessDisplay() {
  const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  // The query without a display returns null where EGL has no client extensions, so the pointer is
  // tested before strstr.
  if (!clientExts || !std::strstr(clientExts, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  return getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                            : EGL_NO_DISPLAY;
}

}  // namespace

EglOffscreenContext::EglOffscreenContext(int width, int height) : width_(width), height_(height) {
  // Recorded before anything changes: the destructor needs all four to make the earlier context
  // current again.
  previousDisplay_ = eglGetCurrentDisplay();
  previousDraw_ = eglGetCurrentSurface(EGL_DRAW);
  previousRead_ = eglGetCurrentSurface(EGL_READ);
  previousContext_ = eglGetCurrentContext();
  EGLDisplay dpy = SurfacelessDisplay();
  if (dpy == EGL_NO_DISPLAY) {
    Fail("the surfaceless platform (EGL_MESA_platform_surfaceless)");
    return;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(dpy, &major, &minor)) {
    Fail("eglInitialize");
    return;
  }
  // Set only once initialisation has succeeded, so a null display_ tells the destructor there is
  // nothing to undo.
  display_ = dpy;
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES3_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_ALPHA_SIZE,
                                  8,
                                  EGL_DEPTH_SIZE,
                                  24,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // EGL can report success with no matching config, so the count is checked as well.
  if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
    Fail("eglChooseConfig (an RGBA8 pbuffer with depth for GL ES 3)");
    return;
  }
  const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(dpy, config, surfaceAttribs);
  if (surface == EGL_NO_SURFACE) {
    Fail("eglCreatePbufferSurface");
    return;
  }
  surface_ = surface;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    Fail("eglBindAPI(GL ES)");
    return;
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
  if (ctx == EGL_NO_CONTEXT) {
    Fail("eglCreateContext (GL ES 3.0)");
    return;
  }
  context_ = ctx;
  // Clearing context_ makes ok() false and keeps the destructor from destroying the context a
  // second time.
  if (!MakeCurrent()) context_ = nullptr, eglDestroyContext(dpy, ctx);
}

EglOffscreenContext::~EglOffscreenContext() {
  if (!display_) return;
  // Released first, because EGL puts off destroying a context or surface that is still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (previousContext_ != EGL_NO_CONTEXT && previousDisplay_ != EGL_NO_DISPLAY)
    eglMakeCurrent(previousDisplay_, previousDraw_, previousRead_, previousContext_);
  if (context_) eglDestroyContext(display_, context_);
  if (surface_) eglDestroySurface(display_, surface_);
  // eglTerminate would also end an SDL window's connection to the same Mesa display, so the
  // display is left initialised; the process ending closes it.
}

bool EglOffscreenContext::MakeCurrent() {
  if (!display_ || !surface_) return false;
  if (!eglMakeCurrent(display_, surface_, surface_, context_ ? context_ : EGL_NO_CONTEXT))
    return Fail("eglMakeCurrent");
  return true;
}

}  // namespace engine
