// The render types as content authors write them: a scene file with a camera, a light, render
// settings, a built-in mesh and a .mat material, loaded by name and drawn.
#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "tests/engine/core/temp_assets.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

// The mask -257 is every bit but 256 (1 << 8), so the camera skips layer 8, where "Hidden" stands
// between it and the crate. Fog is off but has its own colour and distances, so loading them can
// be checked without changing the picture.
const char* kScene = R"({
  "name": "Lit",
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -5],
     "components": [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.5, "farClipPlane": 50,
                     "clearFlags": "SolidColor", "backgroundColor": "#000000", "depth": -1,
                     "cullingMask": -257, "depthTextureMode": "Depth"}]},
    {"name": "Sun", "components": [{"type": "Light", "lightType": "Directional", "color": [1, 1, 1], "intensity": 0.5}]},
    {"name": "Environment",
     "components": [{"type": "RenderSettings", "ambientLight": [0.5, 0.5, 0.5, 1], "fog": false,
                     "fogColor": "#ff0000", "fogStartDistance": 1, "fogEndDistance": 9}]},
    {"name": "Crate",
     "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                    {"type": "MeshRenderer", "materials": ["Material/Crate"], "sortingOrder": 2}]},
    {"name": "Hidden", "layer": 8, "position": [0, 0, -2],
     "components": [{"type": "MeshFilter", "mesh": "Builtin/Quad"},
                    {"type": "MeshRenderer", "materials": ["Material/Crate"]}]}
  ]
})";

// Replaces the base SetUp instead of extending it, because the assets folder has to be in the
// AppConfig when the App is made. No empty scene is created, since each test loads one by name.
// The inherited TearDown drops the App before `dir` is destroyed.
class SceneFileTest : public RenderFixture {
 protected:
  void SetUp() override {
    dir.Write("Scenes/Lit.json", kScene);
    dir.Write("Material/Crate.mat", R"({"shader": "Standard", "properties": {"_Color": "#ff8000"}})");
    SdlWindow& w = SharedWindow(kSize);
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.MakeCurrent());
    app = std::make_unique<App>(AppConfig{.assetsDir = dir.path(), .fixedFrameTime = 1.0f / 60.0f});
    InstallRender(*app);
    ASSERT_TRUE(AttachRenderer(*app, kSize, kSize));
  }
  testing_support::TempDir dir;
};

// Most expected values are exact in binary floating point (0.5, 40, 9), so they are compared with
// EXPECT_EQ rather than with a tolerance.
TEST_F(SceneFileTest, EveryFieldLoadsByItsName) {
  ASSERT_TRUE(app->LoadSceneNow("Lit"));
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->fieldOfView, 40);
  EXPECT_EQ(cam->nearClipPlane, 0.5f);
  EXPECT_EQ(cam->farClipPlane, 50);
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(cam->depth, -1);
  // Bit 8 is the one bit missing from the mask -257.
  EXPECT_FALSE(cam->DrawsLayer(8));
  EXPECT_EQ(cam->depthTextureMode, DepthTextureMode::Depth);
  ASSERT_TRUE(Light::Main());
  EXPECT_EQ(Light::Main()->intensity, 0.5f);
  RenderEnvironment env = RenderSettings::Current();
  EXPECT_EQ(env.ambientLight, Color(0.5f, 0.5f, 0.5f, 1));
  // The file gives "#ff0000" without alpha digits; the loaded colour must be opaque.
  EXPECT_EQ(env.fogColor, Color(1, 0, 0, 1));
  EXPECT_EQ(env.fogEndDistance, 9);
  auto* r = FindObject("Crate")->GetComponent<MeshRenderer>();
  EXPECT_EQ(r->sortingOrder, 2);
  // Compares the objects themselves, not their contents: loading the same name again has to return
  // the very material the scene uses. The mesh check below relies on the same sharing.
  EXPECT_EQ(r->sharedMaterial(), app->resources().Load<Material>("Material/Crate"));
  EXPECT_EQ(FindObject("Crate")->GetComponent<MeshFilter>()->mesh, app->resources().Load<Mesh>("Builtin/Cube"));
}

// The sum of ambient and light is exactly 1, so the crate shows its material colour unchanged:
// #ff8000 is (255, 128, 0). The crate's centre is 5 units from the camera, inside the fog range of
// 1 to 9, so red fog would show here if `"fog": false` were ignored.
TEST_F(SceneFileTest, TheLoadedSceneDrawsLitAndMasked) {
  ASSERT_TRUE(app->LoadSceneNow("Lit"));
  Frame();
  // Orange × (ambient 0.5 + light 0.5 straight on); the layer-8 quad in front stays hidden.
  EXPECT_TRUE(Near(Centre(), 255, 128, 0)) << Centre();
}

// An unknown enum name must make the whole load fail, and the log must give both the field and the
// rejected value so that an author can find the mistake.
TEST_F(SceneFileTest, WrongValuesAreLoadErrorsNamingTheField) {
  dir.Write("Scenes/Bad.json", R"({"name": "Bad", "objects": [
    {"name": "Cam", "components": [{"type": "Camera", "clearFlags": "Rainbow"}]}]})");
  // Created before the load, so that the messages logged during it are captured.
  LogCapture log;
  EXPECT_FALSE(app->LoadSceneNow("Bad"));
  EXPECT_TRUE(log.Contains("clearFlags"));
  EXPECT_TRUE(log.Contains("Rainbow"));
}

}  // namespace
}  // namespace render_test
