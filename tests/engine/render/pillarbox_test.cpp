// A window wider than the game: the view the renderer drew at the bottom left is shown in the
// middle with sky bars either side, and input lands in the view's own pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>

#include "engine/core/app.h"
#include "engine/platform/pillarbox.h"
#include "engine/platform/sdl_window.h"
#include "engine/platform/sdl_window_events.h"

using namespace engine;

namespace {

// 320 × 160 at the game's shape: a 90-pixel view at x 115, bars of 115 and 115.
constexpr int kWide = 320, kHigh = 160;
constexpr ViewRect kView{115, 0, 90, 160};

SdlWindow& WideWindow() {
  static std::unique_ptr<SdlWindow> window = std::make_unique<SdlWindow>(
      WindowConfig{.width = kWide, .height = kHigh, .headless = true, .widestAspect = kGameAspect});
  return *window;
}

std::array<int, 3> Pixel(int x, int y) {
  std::array<unsigned char, 4> p{};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return {p[0], p[1], p[2]};
}

void Fill(int x, int y, int w, int h, float r, float g, float b) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

TEST(Pillarbox, TheViewMovesToTheMiddleBetweenSkyBars) {
  SdlWindow& w = WideWindow();
  ASSERT_TRUE(w.ok() && w.MakeCurrent()) << "no offscreen GL context (Mesa's EGL)";
  ASSERT_EQ(w.view(), kView);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // What the renderer leaves: the view red at the bottom left, a green corner marking its bottom
  // left pixel block, and black where the bars go.
  Fill(0, 0, kWide, kHigh, 0, 0, 0);
  Fill(0, 0, kView.width, kView.height, 1, 0, 0);
  Fill(0, 0, 4, 4, 0, 1, 0);
  glClearColor(0.25f, 0.5f, 0.75f, 1);
  Pillarbox box;
  box.Present(kView, kWide, kHigh);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  EXPECT_EQ(Pixel(kView.x + 45, 80), (std::array<int, 3>{255, 0, 0})) << "the view's middle";
  EXPECT_EQ(Pixel(kView.x + 1, 1), (std::array<int, 3>{0, 255, 0})) << "its bottom left, not flipped or shifted";
  EXPECT_EQ(Pixel(kView.x + 5, 1), (std::array<int, 3>{255, 0, 0}));
  // The bars, right up to the view's edges: the page's sky, darker at the top than the bottom.
  for (int x : {0, kView.x - 1, kView.x + kView.width, kWide - 1}) {
    const auto top = Pixel(x, kHigh - 1), bottom = Pixel(x, 0);
    EXPECT_NEAR(top[0], 0x4f, 4) << "x " << x;
    EXPECT_NEAR(top[2], 0xf6, 4) << "x " << x;
    EXPECT_NEAR(bottom[0], 0x9f, 4) << "x " << x;
    EXPECT_NEAR(bottom[1], 0xdc, 4) << "x " << x;
  }
  // The state the renderer finds at its next frame.
  GLfloat clear[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_FLOAT_EQ(clear[0], 0.25f);
  EXPECT_FLOAT_EQ(clear[2], 0.75f);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  GLint bound = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(bound, 0);
}

SDL_Event Button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = WideWindow().id();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(Pillarbox, InputAndTheReportedSizeAreTheViews) {
  ASSERT_TRUE(WideWindow().ok());
  App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
  SdlWindowEvents events(app, WideWindow());
  EXPECT_EQ(events.state().width, kView.width);
  EXPECT_EQ(events.state().height, kView.height);
  struct Case {
    const char* where;
    int x, y;     // SDL's: from the window's top left
    Vec2 inView;  // the game's: from the view's bottom left
  };
  const Case cases[] = {
      {"the view's middle", kWide / 2, kHigh / 2, Vec2(45, kHigh - 1 - kHigh / 2)},
      {"the view's top left pixel", kView.x, 0, Vec2(0, kHigh - 1)},
      {"the left bar", 0, kHigh - 1, Vec2(-kView.x, 0)},
      {"the right bar", kWide - 1, 0, Vec2(kWide - 1 - kView.x, kHigh - 1)},
  };
  for (const Case& c : cases) {
    events.Handle(Button(SDL_MOUSEBUTTONDOWN, c.x, c.y));
    app.Step(1.0f / 60.0f);
    EXPECT_EQ(app.input().mousePosition(), c.inView) << c.where;
    events.Handle(Button(SDL_MOUSEBUTTONUP, c.x, c.y));
    app.Step(1.0f / 60.0f);
  }
}

}  // namespace
