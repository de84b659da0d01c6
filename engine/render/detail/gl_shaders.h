#pragma once
// Internal to the render module: the GLSL ES 3.00 programs and their uniform locations.
#include <string>

#include "engine/render/detail/gl_objects.h"

namespace engine::gl {

// Vertex attribute slots shared by every scene program and every mesh's vertex array.
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kColor = 3,
  kModel = 4 /* 4 … 7: a mat4 per instance */
};

// Reflective: Standard plus a planar reflection looked up in screen space (planar_reflection.h).
enum class SceneShader { Standard, Unlit, Sky, Reflective, Count };

struct SceneProgram {
  Program program;
  GLint viewProj = -1, cameraPos = -1, cameraForward = -1, lightDir = -1, lightColor = -1, ambient = -1;
  GLint fog = -1, fogColor = -1;
  GLint color = -1, fresnel = -1, tiling = -1, offset = -1, mainTex = -1;
  GLint skyRange = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1, skyHasHorizon = -1;
  GLint reflectTex = -1, reflect = -1, viewport = -1;
};

struct OverlayProgram {
  Program program;
  GLint screen = -1, tex = -1;
};

// Empty program (and a log line with the compiler's message) on failure.
// `textured`: the variant that samples "_MainTex" (the other skips the sampler, a large part of
// the fragment cost in software).
SceneProgram BuildSceneProgram(SceneShader which, bool textured);
OverlayProgram BuildOverlayProgram();
// Compiles and links `vs` and `fs` after "#version 300 es" and `defines`; empty (with a log line
// naming `what`) on failure.
Program LinkProgram(const std::string& defines, const char* vs, const char* fs, const char* what);

}  // namespace engine::gl
