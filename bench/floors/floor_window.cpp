// The floor of a window frame and of start-up: a bare SDL2 + OpenGL ES 3 window that either only
// clears and presents (`bare`: no shader, no buffer, no texture is ever made, so its start-up and
// memory are the window and the driver alone) or draws one full-screen pass with the game's
// textured, lit and fogged shading (`lit`). Prints one JSON object:
//   {"firstFrameUnixMs": …, "frameMs": {"median": …, "p99": …}, "frames": N, "peakRssKB": …}
// where the first frame is the moment the first present returned (the caller subtracts its exec
// time). Usage: floor_window [bare|lit] [FRAMES] [WxH] [offscreen]
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "lit_pass.h"

namespace {

// Times a plain SDL and OpenGL ES loop and reports frame times, the wall-clock moment of the first
// frame and peak memory. Arguments choose the mode, frame count, size and driver, then main
// creates the window and context, builds the shaders and uploads one quad and one texture. Both
// modes do this same setup and differ only in whether the loop draws the quad. Setup failures in
// SDL or shader compilation print to stderr and end the process with 1.
long PeakRssKB() {
  std::ifstream f("/proc/self/status");
  std::string line;
  // A match looks like "VmHWM:  12345 kB": + 6 skips the label, and atol skips the blanks and
  // stops before the unit.
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Uses the system clock because the caller compares the value with a time taken outside this
// process; frame durations use the steady clock, which cannot jump.
long long UnixMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  const bool lit = argc > 1 && std::strcmp(argv[1], "lit") == 0;
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
  int width = 720, height = 1280;
  if (argc > 3) std::sscanf(argv[3], "%dx%d", &width, &height);
  const bool offscreen = argc > 4 && std::strcmp(argv[4], "offscreen") == 0;
  if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor_window: SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_OPENGL | (offscreen ? SDL_WINDOW_HIDDEN : 0));
  if (!window) {
    std::fprintf(stderr, "floor_window: window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(window);
  if (!ctx) {
    std::fprintf(stderr, "floor_window: context: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);

  GLuint program = 0;
  if (lit) {
    program = glCreateProgram();
    glAttachShader(program, bench_floor::CompileOrExit(GL_VERTEX_SHADER, bench_floor::kLitVertex, "floor_window"));
    glAttachShader(program, bench_floor::CompileOrExit(GL_FRAGMENT_SHADER, bench_floor::kLitFragment, "floor_window"));
    glLinkProgram(program);
    const float strip[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    bench_floor::BindScreenCorners(strip);
    bench_floor::BindLitPassTexture();
    glEnable(GL_DEPTH_TEST);
  }

  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(frames));
  long long firstFrame = 0;
  for (int f = 0; f < frames; ++f) {
    const auto start = Clock::now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (lit) {
      glUseProgram(program);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    SDL_GL_SwapWindow(window);
    if (offscreen) glFinish();  // the offscreen driver's swap does nothing
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (f == 0) firstFrame = UnixMs();
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const size_t i99 = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1;
  std::printf(
      "{\"firstFrameUnixMs\": %lld, \"frameMs\": {\"median\": %.3f, \"p99\": %.3f}, \"frames\": %d, \"peakRssKB\": "
      "%ld}\n",
      firstFrame, median, sorted[std::min(i99, sorted.size() - 1)], frames, PeakRssKB());
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
