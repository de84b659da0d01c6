#pragma once
// The game's textured, lit and fogged pixel as one full-screen pass, for the window floors and the
// render benches that time a frame against it: texture × interpolated light colour, plus rim, then
// fog. The vertex stage takes the corners of the screen in clip coordinates (attribute 0, vec2).
// Libraries alone (GL ES 3 through epoxy), never the engine.
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench_floor {

inline const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_add;
out float v_fog;
void main() {
  v_uv = a_pos * 2.0;
  v_color = vec4(0.9, 0.85, 0.8, 1.0) * (0.6 + 0.4 * a_pos.y);
  v_add = vec3(0.05, 0.04, 0.02) * (1.0 - a_pos.x);
  v_fog = 0.5 + 0.5 * a_pos.y;
  gl_Position = vec4(a_pos, 0.5, 1.0);
}
)";
inline const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_add;
in float v_fog;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
  vec4 c = texture(u_tex, v_uv) * v_color;
  c.rgb += v_add;
  c.rgb = mix(c.rgb, vec3(0.7, 0.8, 0.9), clamp(v_fog, 0.0, 1.0));
  o_color = c;
}
)";

// Compiles one stage; a failure prints the compiler's message after `who` and exits (a bench
// without its pass measures nothing).
inline GLuint CompileOrExit(GLenum kind, const char* src, const char* who) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "%s: shader: %s\n", who, log);
    std::exit(1);
  }
  return s;
}

// A bound vertex array of the four screen corners `xy` (clip coordinates, as the pass's attribute 0
// takes them, in the order the caller draws them: a strip or a fan).
inline void BindScreenCorners(const float (&xy)[8]) {
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof xy, xy, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// The pass's picture, bound: 64 × 64 texels of a fixed pattern with a mip chain, sampled
// trilinearly.
inline GLuint BindLitPassTexture() {
  std::vector<unsigned char> texels(64 * 64 * 4);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<unsigned char>((i * 37) ^ (i >> 5));
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  return tex;
}

}  // namespace bench_floor
