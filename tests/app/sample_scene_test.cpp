// The sample scene the executable starts with `--scene Sample`, installed as the executable
// installs it: it loads without a load error, holds what it is there to show (lit meshes, a glTF
// model, sky, fog, particles, an image, a text and a button), draws the sky at the top and the
// button over the world, and a press and release on the button runs the sample's counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/sample_components.h"
#include "app/stop_signal.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/install.h"
#include "game/run/run_hooks.h"
#include "tests/engine/core/temp_assets.h"

namespace {

using namespace engine;

constexpr int kWidth = 90;
constexpr int kHeight = 160;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& o, const Rgb& p) { return o << "(" << p.r << ", " << p.g << ", " << p.b << ")"; }

Rgb ToRgb(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return Rgb{byte(c.r), byte(c.g), byte(c.b)};
}

int Distance(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// One headless window and GL context for the whole program (EGL start-up is the slow part).
SdlWindow& SharedWindow() {
  static std::unique_ptr<SdlWindow> window =
      std::make_unique<SdlWindow>(WindowConfig{.width = kWidth, .height = kHeight, .headless = true});
  return *window;
}

class SampleScene : public ::testing::Test {
 protected:
  void TearDown() override {
    if (app && drawing) DetachRenderer(*app);
    app.reset();
    Screen::Reset();
  }

  // The executable's installation, with a renderer on the shared context when `draw` is set.
  void Start(bool draw) {
    if (draw) {
      SdlWindow& w = SharedWindow();
      ASSERT_TRUE(w.ok()) << "no offscreen GL context (SDL_VIDEODRIVER=offscreen needs Mesa's EGL)";
      ASSERT_TRUE(w.MakeCurrent());
    }
    app = std::make_unique<App>(AppConfig{.assetsDir = SC_ASSETS_DIR,
                                          .dataDir = data.path(),
                                          .fixedFrameTime = 1.0f / 60.0f,
                                          .seed = 1,
                                          .hasSeed = true});
    Screen::SetSize(kWidth, kHeight);  // the app's screen, as main() sizes it
    app::RegisterSampleTypes();
    InstallRender(*app);
    game::InstallAll(*app);
    game::ConfigureRun(*app, game::RunSettings{});
    if (draw) {
      ASSERT_TRUE(AttachRenderer(*app, kWidth, kHeight));
      drawing = true;
    }
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->Step();
  }

  Rgb Pixel(int x, int y) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadFramePixels(*app, px, w, h) || x < 0 || y < 0 || x >= w || y >= h) return Rgb{-1, -1, -1};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return Rgb{px[i], px[i + 1], px[i + 2]};
  }

  // Screen pixels (origin bottom left) of the centre of the interface element at `path`.
  Vec2 CentreOf(const char* path) {
    GameObject* o = FindObject(path);
    if (!o || !o->GetComponent<RectTransform>()) {
      ADD_FAILURE() << "no interface element " << path;
      return Vec2(-1);
    }
    return o->GetComponent<RectTransform>()->WorldRect().center();
  }

  testing_support::TempDir data;
  std::unique_ptr<App> app;
  bool drawing = false;
};

TEST_F(SampleScene, LoadsAndRunsWithoutAnError) {
  Start(false);
  LogCapture log;
  ASSERT_TRUE(app->LoadSceneNow("Sample"));
  Frames(60);
  EXPECT_EQ(log.Errors(), 0);
  for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(SampleScene, HoldsEverythingItShows) {
  Start(false);
  ASSERT_TRUE(app->LoadSceneNow("Sample"));
  Frames(30);

  Camera* camera = Camera::main();
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->clearFlags, CameraClearFlags::Skybox);
  RenderEnvironment env = RenderSettings::Current();
  ASSERT_TRUE(env.skybox);
  EXPECT_EQ(env.skybox->shader, "Sky");
  EXPECT_TRUE(env.fog);
  EXPECT_LT(env.fogStartDistance, env.fogEndDistance);
  ASSERT_TRUE(Light::Main());
  EXPECT_EQ(Light::Main()->type, LightType::Directional);

  // Lit meshes (one with a rim light) and a mesh that is none of the built-in shapes: the model's.
  std::vector<MeshPtr> builtins;
  for (const char* b :
       {"Builtin/Cube", "Builtin/Sphere", "Builtin/Capsule", "Builtin/Cylinder", "Builtin/Plane", "Builtin/Quad"})
    builtins.push_back(app->resources().Load<Mesh>(b));
  int lit = 0, rimmed = 0, models = 0;
  for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
    const MeshFilter* f = r->GetComponent<MeshFilter>();
    if (!f || !f->mesh || !r->sharedMaterial()) continue;
    const Material& m = *r->sharedMaterial();
    if (m.shader == "Standard") ++lit;
    if (m.HasProperty("_FresnelColor") && Distance(ToRgb(m.GetColor("_FresnelColor")), Rgb{}) > 0) ++rimmed;
    if (std::find(builtins.begin(), builtins.end(), f->mesh) == builtins.end()) ++models;
  }
  EXPECT_GE(lit, 3);
  EXPECT_GE(rimmed, 1);
  EXPECT_GE(models, 1);

  // The routine has copied the template by now, and the fountain plays and has particles.
  GameObject* orbs = FindObject("Turntable/Orbs");
  ASSERT_TRUE(orbs);
  EXPECT_GE(orbs->transform().childCount(), 1);
  std::vector<ParticleSystem*> systems = FindObjectsOfType<ParticleSystem>();
  ASSERT_FALSE(systems.empty());
  EXPECT_TRUE(systems[0]->looping);
  EXPECT_TRUE(systems[0]->IsPlaying());
  EXPECT_GT(systems[0]->particleCount(), 0);
  EXPECT_TRUE(systems[0]->GetComponent<ParticleSystemRenderer>());

  EXPECT_FALSE(FindObjectsOfType<Canvas>().empty());
  EXPECT_FALSE(FindObjectsOfType<Image>().empty());
  EXPECT_FALSE(FindObjectsOfType<Text>().empty());
  EXPECT_FALSE(FindObjectsOfType<Button>().empty());
}

TEST_F(SampleScene, PressingTheButtonCounts) {
  Start(false);
  ASSERT_TRUE(app->LoadSceneNow("Sample"));
  Frames(2);
  std::vector<Button*> buttons = FindObjectsOfType<Button>();
  ASSERT_EQ(buttons.size(), 1u);
  const Vec2 at = buttons[0]->GetComponent<RectTransform>()->WorldRect().center();
  LogCapture log;

  auto click = [&](Vec2 down, Vec2 up) {
    app->input().MouseMove(down);
    app->input().MouseDown(down);
    Frames(1);
    app->input().MouseMove(up);
    app->input().MouseUp(up);
    Frames(1);
  };
  click(at, at);
  EXPECT_EQ(log.Count("sample: button pressed 1"), 1);
  // A press on the button released elsewhere is no click.
  click(at, Vec2(at.x, static_cast<float>(kHeight) * 0.6f));
  EXPECT_EQ(log.Count("sample: button pressed"), 1);
  click(at, at);
  EXPECT_EQ(log.Count("sample: button pressed 2"), 1);
  EXPECT_EQ(log.Count("sample: button pressed"), 2);

  // The counter's label shows the count.
  bool shown = false;
  for (Text* t : FindObjectsOfType<Text>()) shown = shown || t->text.find('2') != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST_F(SampleScene, DrawsTheSkyAtTheTopAndTheButtonOverTheWorld) {
  Start(true);
  ASSERT_TRUE(app->LoadSceneNow("Sample"));
  Frames(30);

  // The top rows show the sky: between its horizon and top colours, never the camera's own.
  const RenderEnvironment env = RenderSettings::Current();
  ASSERT_TRUE(env.skybox);
  const Rgb top = ToRgb(env.skybox->GetColor("_TopColor"));
  const Rgb horizon =
      ToRgb(env.skybox->GetColor(env.skybox->HasProperty("_HorizonColor") ? "_HorizonColor" : "_BottomColor"));
  const Rgb cameraClear = ToRgb(Camera::main()->backgroundColor);
  ASSERT_GT(Distance(top, cameraClear), 60) << "the camera's colour must differ from the sky's to tell them apart";
  for (int x : {4, kWidth / 2, kWidth - 5}) {
    const Rgb p = Pixel(x, kHeight - 2);
    SCOPED_TRACE(testing::Message() << "x " << x << ": " << p << ", sky from " << horizon << " to " << top);
    auto within = [](int v, int a, int b) { return v >= std::min(a, b) - 10 && v <= std::max(a, b) + 10; };
    EXPECT_TRUE(within(p.r, top.r, horizon.r) && within(p.g, top.g, horizon.g) && within(p.b, top.b, horizon.b));
    EXPECT_GT(Distance(p, cameraClear), 60);
  }

  // The button draws over the world: at its centre (the label) and on its body beside the label
  // the colour changes when the interface is hidden, and differs from the world just below it.
  GameObject* button = FindObject("Canvas/Button");
  ASSERT_TRUE(button && button->GetComponent<RectTransform>());
  const Rect r = button->GetComponent<RectTransform>()->WorldRect();
  const int by = static_cast<int>(r.center().y);
  const int points[2] = {static_cast<int>(r.center().x), static_cast<int>(r.x + 0.12f * r.width)};
  ASSERT_TRUE(r.x > 0 && r.xMax() < kWidth && r.y > 2 && r.yMax() < kHeight) << r.x << ", " << r.y;
  Rgb withButton[2], below[2];
  for (int i = 0; i < 2; ++i) {
    withButton[i] = Pixel(points[i], by);
    below[i] = Pixel(points[i], static_cast<int>(r.y) - 2);
  }
  GameObject* canvas = FindObject("Canvas");
  ASSERT_TRUE(canvas);
  canvas->SetActive(false);
  Frames(1);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(testing::Message() << "at " << points[i] << ", " << by);
    const Rgb world = Pixel(points[i], by);
    EXPECT_GT(Distance(withButton[i], world), 60) << "button " << withButton[i] << ", world there " << world;
    EXPECT_GT(Distance(withButton[i], below[i]), 60) << "button " << withButton[i] << ", below it " << below[i];
  }
}

}  // namespace

// The headless loop draws nothing by default (a screenshot is drawn once at the end), and every
// frame, finished, when asked: then its render times are the real cost of each frame.
TEST_F(SampleScene, HeadlessLoopDrawsEveryFrameOnlyWhenAsked) {
  Start(true);
  ASSERT_TRUE(app->LoadSceneNow("Sample"));
  const int64_t before = GetRendererStats(*app).framesRendered;
  app::LoopResult quiet = app::RunHeadlessLoop(*app, app::LoopSettings{.frames = 4});
  EXPECT_EQ(quiet.frames, 4);
  EXPECT_EQ(GetRendererStats(*app).framesRendered, before);

  app::LoopResult drawn = app::RunHeadlessLoop(*app, app::LoopSettings{.frames = 5, .drawEveryFrame = true});
  EXPECT_EQ(drawn.frames, 5);
  EXPECT_EQ(GetRendererStats(*app).framesRendered, before + 5);
  EXPECT_EQ(drawn.times.render.count(), 5);
  EXPECT_EQ(drawn.times.frame.count(), 5);
  EXPECT_GT(drawn.times.render.total(), 0.0);
}

// A stop signal ends a headless run between two frames, with the signal named, instead of killing
// it in the middle of one (the executable then closes as at its frame limit: pause, save, report).
TEST_F(SampleScene, HeadlessLoopEndsBetweenFramesOnAStopSignal) {
  Start(false);
  ASSERT_TRUE(app->LoadSceneNow("Sample"));
  app::CatchStopSignals();
  app::LoopResult before = app::RunHeadlessLoop(*app, app::LoopSettings{.frames = 3});
  EXPECT_EQ(before.frames, 3);
  EXPECT_EQ(before.stopSignal, 0);
  ASSERT_EQ(std::raise(SIGTERM), 0);
  app::LoopResult stopped = app::RunHeadlessLoop(*app, app::LoopSettings{.frames = 1000});
  app::ClearStopSignal();
  EXPECT_EQ(stopped.frames, 0);
  EXPECT_EQ(stopped.stopSignal, SIGTERM);
}
