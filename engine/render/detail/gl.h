#pragma once
// The OpenGL ES 3.0 API for the render module, from wherever this platform declares it: libepoxy on
// the desktop (it resolves the entry points of whichever GL the context has), the browser
// toolchain's own GLES3 header over WebGL 2. Every render file includes this, never a GL header of
// its own, so a new platform changes one line here.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstring>
#include <initializer_list>

namespace engine::gl {

// Whether a GL_RENDERER string names a software rasteriser (Mesa's llvmpipe or softpipe, Google's
// SwiftShader), where every pixel shaded costs CPU time. Null or empty: no.
inline bool IsSoftwareRenderer(const char* name) {
  if (!name) return false;
  for (const char* s : {"llvmpipe", "softpipe", "SwiftShader"})
    if (std::strstr(name, s)) return true;
  return false;
}

// The same for the current context.
inline bool RendererIsSoftware() { return IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER))); }

// Whether the current context runs the renderer's `#version 300 es` shaders: an ES 3.0 context,
// or desktop GL through its ES compatibility. A page's context is WebGL 2, which is ES 3.0.
inline bool ContextRunsEs3() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return epoxy_is_desktop_gl() ? epoxy_has_gl_extension("GL_ARB_ES3_compatibility") : epoxy_gl_version() >= 30;
#endif
}

}  // namespace engine::gl
