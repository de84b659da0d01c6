// What it costs to show a 3D scene drawn below the screen's resolution, in a real window: the
// scene (one lit full-screen pass, the game's pixel: bench/floors/lit_pass.h) into an offscreen target at SCALE of the
// screen, then composed over the window's framebuffer by one of several means, then presented.
// Its floors are `bare` (clear and present, nothing else) and `direct` (the same lit pass straight
// into the window at full size, what a scale of 1 costs). Prints one JSON object:
//   {"mode": …, "scale": …, "windowDepth": …, "frameMs": {"median": …, "p99": …}, "frames": N}
// Usage: bench_render_composite MODE [SCALE] [WINDOW_DEPTH 0|1] [FRAMES] [WxH]
// MODE: bare | direct | target (the scaled scene, never shown) | blit-linear | blit-nearest | blit-nearest-bgra |
// quad-linear-bgra |
//       quad-nearest-bgra | quad-linear
// The window's depth buffer matters on llvmpipe: a framebuffer with one attached never takes its
// linear (span) rasteriser, so a composing quad drawn into it is shaded like any triangle.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lit_pass.h"

namespace {

GLuint Link(const char* vs, const char* fs) {
  GLuint p = glCreateProgram();
  glAttachShader(p, bench_floor::CompileOrExit(GL_VERTEX_SHADER, vs, "bench_render_composite"));
  glAttachShader(p, bench_floor::CompileOrExit(GL_FRAGMENT_SHADER, fs, "bench_render_composite"));
  glLinkProgram(p);
  return p;
}

// A plain copy: one fetch written out, nothing else, so the driver may recognise it as a blit.
const char* kCopyVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
out vec2 v_uv;
void main() {
  v_uv = a_pos * 0.5 + 0.5;
  gl_Position = vec4(a_pos, 0.0, 1.0);
}
)";
const char* kCopyFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_scene;
out vec4 o_color;
void main() { o_color = texture(u_scene, v_uv); }
)";

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "bare";
  const float scale = argc > 2 ? std::clamp(static_cast<float>(std::atof(argv[2])), 0.25f, 1.0f) : 0.75f;
  const bool windowDepth = argc > 3 ? std::atoi(argv[3]) != 0 : true;
  const int frames = argc > 4 ? std::max(10, std::atoi(argv[4])) : 300;
  int width = 720, height = 1280;
  if (argc > 5) std::sscanf(argv[5], "%dx%d", &width, &height);
  const bool blit = mode.rfind("blit", 0) == 0, quad = mode.rfind("quad", 0) == 0, target = mode == "target";
  const bool bgra = mode.find("bgra") != std::string::npos;
  const bool nearest = mode.find("nearest") != std::string::npos;
  if (!(mode == "bare" || mode == "direct" || target || blit || quad)) {
    std::fprintf(stderr, "bench_render_composite: unknown mode %s\n", mode.c_str());
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_render_composite: SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, windowDepth ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, windowDepth ? 8 : 0);
  SDL_Window* window =
      SDL_CreateWindow("composite", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_OPENGL);
  SDL_GLContext ctx = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!ctx) {
    std::fprintf(stderr, "bench_render_composite: window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);

  const float fan[8] = {-1, -1, 1, -1, 1, 1, -1, 1};  // a fan: the rectangle llvmpipe can spot
  bench_floor::BindScreenCorners(fan);
  const GLuint pattern = bench_floor::BindLitPassTexture();
  const GLuint lit = Link(bench_floor::kLitVertex, bench_floor::kLitFragment);
  const GLuint copy = Link(kCopyVertex, kCopyFragment);

  // The scene target: a texture for the quad modes, a renderbuffer for the blit modes.
  const int sw = std::max(1, static_cast<int>(std::lround(width * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(height * scale)));
  GLuint fbo = 0, color = 0, depth = 0;
  if (blit || quad || target) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (quad) {
      glGenTextures(1, &color);
      glBindTexture(GL_TEXTURE_2D, color);
      if (bgra)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, sw, sh, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
      else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    } else {
      glGenRenderbuffers(1, &color);
      glBindRenderbuffer(GL_RENDERBUFFER, color);
      glRenderbufferStorage(GL_RENDERBUFFER, bgra ? GL_BGRA8_EXT : GL_RGBA8, sw, sh);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, sw, sh);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      std::fprintf(stderr, "bench_render_composite: the %s scene target is incomplete here\n", mode.c_str());
      return 1;
    }
  }

  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    const auto start = Clock::now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, fbo ? sw : width, fbo ? sh : height);
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (mode != "bare") {
      glEnable(GL_DEPTH_TEST);
      glUseProgram(lit);
      glBindTexture(GL_TEXTURE_2D, pattern);
      glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
      glDisable(GL_DEPTH_TEST);
    }
    if (blit) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, nearest ? GL_NEAREST : GL_LINEAR);
    } else if (quad) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, width, height);
      glUseProgram(copy);
      glBindTexture(GL_TEXTURE_2D, color);
      glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }
    SDL_GL_SwapWindow(window);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  // The first frames build the driver's shader variants: left out of the figures.
  std::vector<double> sorted(ms.begin() + 5, ms.end());
  std::sort(sorted.begin(), sorted.end());
  const size_t i99 = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1;
  std::printf(
      "{\"mode\": \"%s\", \"scale\": %.2f, \"windowDepth\": %d, \"frameMs\": {\"median\": %.3f, \"p99\": %.3f}, "
      "\"frames\": %d}\n",
      mode.c_str(), scale, windowDepth ? 1 : 0, sorted[sorted.size() / 2], sorted[std::min(i99, sorted.size() - 1)],
      frames);
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
