/*
 * Gives each test an App drawing into a 64 × 64 frame, with helpers to place objects, step and
 * read pixels back. A test adds its camera and meshes, calls Frame, then compares Pixel or Centre,
 * because the reads see only what was last drawn. The GL context must be current before the
 * renderer is attached, and the renderer is detached before its App is destroyed. The window
 * outlives each App, so a derived fixture may replace `app` in the middle of a test.
 */
#pragma once
// A tiny offscreen frame for render tests: one headless window and GL context for the whole test
// program (made once: EGL start-up is the slow part), and per test a fresh App with the render
// module installed and a renderer attached at 64 × 64.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/objects.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render.h"

namespace render_test {

using namespace engine;

inline SdlWindow& SharedWindow(int size) {
  // Built by the first call; later calls get the same window and their `size` has no effect.
  static std::unique_ptr<SdlWindow> window =
      std::make_unique<SdlWindow>(WindowConfig{.width = size, .height = size, .headless = true});
  return *window;
}

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// Alpha is not compared, so tests that care check `a` themselves. The tolerance is inclusive: 125
// passes for 128, 124 does not.
inline bool Near(const Rgba& p, int r, int g, int b, int tolerance = 3) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& o, const Rgba& p) {
  return o << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

class RenderFixture : public ::testing::Test {
 public:
  static constexpr int kSize = 64;

 protected:
  void SetUp() override {
    SdlWindow& w = SharedWindow(kSize);
    ASSERT_TRUE(w.ok()) << "no offscreen GL context (SDL_VIDEODRIVER=offscreen needs Mesa's EGL)";
    ASSERT_TRUE(w.MakeCurrent());
    app = std::make_unique<App>(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
    InstallRender(*app);
    ASSERT_TRUE(AttachRenderer(*app, kSize, kSize));
    app->NewScene("render test");
  }
  void TearDown() override {
    // googletest runs TearDown even when an ASSERT in SetUp failed, so `app` may still be null
    // here.
    if (app) DetachRenderer(*app);
    app.reset();
  }

  // A camera at (0, 0, -5) looking along +Z at the origin, clearing to `clear`.
  Camera* AddCamera(Color clear = Color(0, 0, 0, 1), float depth = 0, int mask = -1) {
    GameObject* o = CreateObject("Camera");
    o->transform().SetPosition(Vec3(0, 0, -5));
    Camera* c = o->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = clear;
    c->depth = depth;
    // -1 has every bit set, so by default no layer is masked out.
    c->cullingMask = mask;
    return c;
  }

  MaterialPtr Unlit(Color color) {
    auto m = Material::Create("Unlit");
    m->SetColor(color);
    return m;
  }

  GameObject* AddMesh(const char* name, MeshPtr mesh, MaterialPtr material, Vec3 position = Vec3(0)) {
    GameObject* o = CreateObject(name);
    o->transform().SetPosition(position);
    o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    o->AddComponent<MeshRenderer>()->materials = {std::move(material)};
    return o;
  }

  void Frame() { app->Step(); }

  Rgba Pixel(int x, int y) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    // A failed read or a position outside the frame gives -1 in all channels, a value no real
    // pixel has.
    if (!ReadFramePixels(*app, px, w, h) || x < 0 || y < 0 || x >= w || y >= h) return Rgba{-1, -1, -1, -1};
    // Rows are packed with four bytes a pixel: (32, 32) in a frame 64 wide starts at byte (32 × 64
    // + 32) × 4 = 8320.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return Rgba{px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
  Rgba Centre() { return Pixel(kSize / 2, kSize / 2); }

  std::unique_ptr<App> app;
};

}  // namespace render_test
