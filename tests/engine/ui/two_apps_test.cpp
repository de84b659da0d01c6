// Two apps one after the other in one process, as the test suites run them: the second must start
// with none of the first's run state (render lists, overlay, canvases, screen, window rest flag,
// music track, random sequence), even where the first left it dirty: quads no renderer consumed,
// a track still playing. Frames are stepped by hand.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/app.h"
#include "engine/core/objects.h"
#include "engine/core/random.h"
#include "engine/platform/screen.h"
#include "engine/platform/window_pacing.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay.h"
#include "engine/render/planar_reflection.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace ui_test {
namespace {

using namespace engine;

AppConfig Config() { return AppConfig{.assetsDir = SC_ASSETS_DIR, .fixedFrameTime = 1.0f / 60.0f}; }

// What one app's run leaves behind, read while it still runs.
struct Seen {
  std::vector<float> randoms;
  std::vector<Camera*> cameras;
  size_t reflections = 0;
  size_t canvases = 0;
  size_t overlayDraws = 0;
  Light* mainLight = nullptr;
};

// A small scene of `images` images on one canvas, a camera, a light and a mirror; stepped three
// frames. Nothing draws (no renderer), so the overlay keeps the frame's quads.
Seen RunOneApp(App& app, int images) {
  Seen seen;
  for (int i = 0; i < 3; ++i) seen.randoms.push_back(Random::Value());
  InstallUI(app);
  app.NewScene("run");
  GameObject* eye = CreateObject("eye");
  eye->AddComponent<Camera>();
  CreateObject("sun")->AddComponent<Light>();
  GameObject* floor = CreateObject("floor");
  floor->AddComponent<MeshRenderer>();
  floor->AddComponent<PlanarReflection>();
  GameObject* canvas = CreateUiObject("Canvas");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < images; ++i) {
    GameObject* o = CreateUiObject("image", &canvas->transform());
    auto* rt = o->GetComponent<RectTransform>();
    rt->SetSizeDelta({40, 40});
    rt->SetAnchoredPosition({50.0f * static_cast<float>(i), 0});
    o->AddComponent<Image>();
  }
  app.Run(3);
  seen.cameras = Camera::allCameras();
  seen.reflections = PlanarReflection::Active().size();
  seen.canvases = Canvas::RootsInDrawOrder().size();
  seen.overlayDraws = 0;
  for (const OverlayDraw& d : Overlay().draws) seen.overlayDraws += d.vertexCount / 4;
  seen.mainLight = Light::Main();
  return seen;
}

TEST(TwoApps, TheSecondAppSeesNoneOfTheFirstAppsRunState) {
  AudioDevice::Open();  // the dummy driver in tests; silent when there is none, the states hold
  Seen first;
  {
    App a(Config());
    first = RunOneApp(a, 3);
    ASSERT_EQ(first.cameras.size(), 1u);
    EXPECT_EQ(first.reflections, 1u);
    EXPECT_EQ(first.canvases, 1u);
    EXPECT_EQ(first.overlayDraws, 3u);
    ASSERT_NE(first.mainLight, nullptr);
    // Left dirty at the end: a quad nothing drew and a looping track.
    const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    Overlay().AddQuad(nullptr, corners, corners, Color(1, 1, 1, 1));
    Music::Play(AudioClip::FromSamples(std::vector<int16_t>(4410, 0), 1, 44100, "loop"), true);
    ASSERT_TRUE(Music::isPlaying());
    Screen::SetSize(1080, 2400);
    Screen::SetUnsafeTop(90);
    SetWindowScreenStatic(true);  // the run ended on a result view
    ASSERT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 1080, 2310}));
  }

  App b(Config());
  // Before anything is made: empty lists, no overlay, no track, the sequence from its start.
  EXPECT_TRUE(Camera::allCameras().empty());
  EXPECT_TRUE(PlanarReflection::Active().empty());
  EXPECT_TRUE(Canvas::RootsInDrawOrder().empty());
  EXPECT_TRUE(Overlay().draws.empty());
  EXPECT_TRUE(Overlay().vertices.empty());
  EXPECT_EQ(Light::Main(), nullptr);
  EXPECT_EQ(Music::clip(), nullptr);
  EXPECT_FALSE(Music::isPlaying());
  EXPECT_EQ(Screen::width(), 720);  // the reference screen, wholly safe
  EXPECT_EQ(Screen::height(), 1280);
  EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 720, 1280}));
  EXPECT_FALSE(WindowScreenStatic());

  const Seen second = RunOneApp(b, 2);
  EXPECT_EQ(second.randoms, first.randoms);  // same default seed, not the first app's continuation
  ASSERT_EQ(second.cameras.size(), 1u);
  EXPECT_EQ(second.cameras[0]->gameObject().scene(), b.ActiveScene());
  EXPECT_EQ(second.reflections, 1u);
  EXPECT_EQ(second.canvases, 1u);
  EXPECT_EQ(second.overlayDraws, 2u);  // its own two images only
  EXPECT_NE(second.mainLight, nullptr);
}

TEST(TwoApps, StateLeftWithoutAnAppNeverReachesOne) {
  // Set-up code with no app running writes to a stand-in store; an app starts with its own.
  const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  Overlay().AddQuad(nullptr, corners, corners, Color(1, 1, 1, 1));
  ASSERT_FALSE(Overlay().draws.empty());
  {
    App app(Config());
    EXPECT_TRUE(Overlay().draws.empty());
    Overlay().AddQuad(nullptr, corners, corners, Color(1, 1, 1, 1));
    Overlay().AddQuad(nullptr, corners, corners, Color(1, 1, 1, 1));
    EXPECT_EQ(Overlay().vertices.size(), 8u);
  }
  EXPECT_EQ(Overlay().vertices.size(), 4u);  // the stand-in's own quad, untouched by the app
  Overlay().Clear();
}

}  // namespace
}  // namespace ui_test
