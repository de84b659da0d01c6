/*
 * Runs small scenes through an App to check what a scene load replaces, what it keeps and what
 * happens when it fails. LoadSceneNow loads at once, while LoadScene only asks: the load happens
 * at the end of the next Step, and the new objects' Start runs in the Step after that. The number
 * of Step calls before a check therefore matters. The Scenes fixture registers the two components
 * and writes the scene files into a temporary folder for each test.
 */
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "temp_assets.h"

using namespace engine;

namespace {

class Counter : public Component {
 public:
  static inline int classWide = 0;  // survives scene loads, like the game's saved record
  // Begins at 0 in each new component, so 1 after a reload means a fresh instance; a reused one
  // would show 2.
  int perInstance = 0;
  void Start() override {
    ++classWide;
    ++perInstance;
  }
  void Reload() { LoadScene(ActiveSceneName()); }
};

class Survivor : public Component {
 public:
  // Stays at 1 across a load if the component was kept and not started again.
  int starts = 0;
  void Awake() override { gameObject().DontDestroyOnLoad(); }
  void Start() override { ++starts; }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names given here are the "type" values in the scene files, so they must be registered
    // before a scene loads.
    ComponentRegistry::Get().Register<Counter>("Counter").Method("Reload", &Counter::Reload);
    ComponentRegistry::Get().Register<Survivor>("Survivor");
    assets.Write("Scenes/Play.json", R"({"objects": [{"name": "Manager", "components": [{"type": "Counter"}]}]})");
    assets.Write("Scenes/Boot.json", R"({"fixedDeltaTime": 0.01, "objects": [
        {"name": "Music", "components": [{"type": "Survivor"}]}]})");
    // Valid JSON, but Counter registers no field called "speed", so the loader refuses the scene.
    assets.Write("Scenes/Broken.json",
                 R"({"objects": [{"name": "X", "components": [{"type": "Counter", "speed": 3}]}]})");
  }
  testing_support::TempDir assets;
};

TEST_F(Scenes, AReloadGivesFreshComponentsWhileClassWideStateSurvives) {
  App app(AppConfig{.assetsDir = assets.path(), .fixedFrameTime = 1.0f / 60.0f});
  // A static keeps its value between tests in one process, so the count is reset before the first
  // load.
  Counter::classWide = 0;
  ASSERT_TRUE(app.LoadSceneNow("Play"));
  app.Step();
  // A Ref turns false once its component is destroyed, which is how the test sees the old Counter
  // go.
  Ref<Counter> first = FindObjectOfType<Counter>();
  ASSERT_TRUE(first);
  first->Reload();
  EXPECT_TRUE(first) << "the load must wait for the end of the frame";
  app.Step();  // the load happens at the end of this frame
  EXPECT_FALSE(first);
  EXPECT_EQ(ActiveSceneName(), "Play");
  app.Step();  // the new scene's objects start
  Counter* second = FindObjectOfType<Counter>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->perInstance, 1);
  // One Start for each of the two loads.
  EXPECT_EQ(Counter::classWide, 2);
}

TEST_F(Scenes, ObjectsMarkedToSurviveKeepTheirStateAcrossLoads) {
  App app(AppConfig{.assetsDir = assets.path(), .fixedFrameTime = 1.0f / 60.0f});
  ASSERT_TRUE(app.LoadSceneNow("Boot"));
  EXPECT_FLOAT_EQ(app.time().fixedDeltaTime, 0.01f);
  app.Step();
  Ref<Survivor> music = FindObjectOfType<Survivor>();
  ASSERT_TRUE(music);
  LoadScene("Play");
  // The first Step loads Play at its end; the second starts its Counter, and would raise starts to
  // 2 if the surviving component were started again.
  app.Step();
  app.Step();
  ASSERT_TRUE(music);
  EXPECT_EQ(music->starts, 1);
  EXPECT_NE(FindObjectOfType<Counter>(), nullptr);
}

TEST_F(Scenes, ABrokenSceneFileIsReportedAndTheCurrentSceneStays) {
  App app(AppConfig{.assetsDir = assets.path(), .fixedFrameTime = 1.0f / 60.0f});
  ASSERT_TRUE(app.LoadSceneNow("Play"));
  LogCapture log;
  LoadScene("Broken");
  app.Step();
  EXPECT_EQ(ActiveSceneName(), "Play");
  EXPECT_TRUE(log.Contains("Scenes/Broken.json: object \"X\", component Counter, field \"speed\": unknown field"));
  LoadScene("Nowhere");
  app.Step();
  EXPECT_TRUE(log.Contains("Scenes/Nowhere.json: does not exist"));
  EXPECT_EQ(ActiveSceneName(), "Play");
  EXPECT_FALSE(app.quitRequested()) << "a scene the caller can do without never stops the app";
  EXPECT_EQ(app.failure(), "");
}

// A scene the game cannot go on without ends the app with a failure naming its file; a later load
// that may fail goes back to keeping the current scene.
TEST_F(Scenes, ASceneThatMustLoadAndCannotStopsTheAppNamingItsFile) {
  // One file exists but is refused, the other is absent; both must end the same way. A new App for
  // each pass begins without a quit request.
  for (const char* scene : {"Broken", "Nowhere"}) {
    SCOPED_TRACE(scene);
    App app(AppConfig{.assetsDir = assets.path(), .fixedFrameTime = 1.0f / 60.0f});
    ASSERT_TRUE(app.LoadSceneNow("Play"));
    LogCapture log;
    LoadScene(scene, SceneLoadFailure::Quit);
    EXPECT_FALSE(app.quitRequested()) << "the load waits for the end of the frame";
    app.Step();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(app.failure(), "the scene " + assets.path() + "/Scenes/" + scene +
                                 ".json could not be loaded, so the game stopped (see the log above)");
    EXPECT_EQ(ActiveSceneName(), "Play");
  }
  App app(AppConfig{.assetsDir = assets.path(), .fixedFrameTime = 1.0f / 60.0f});
  ASSERT_TRUE(app.LoadSceneNow("Play"));
  LoadScene("Boot", SceneLoadFailure::Quit);
  app.Step();
  EXPECT_EQ(ActiveSceneName(), "Boot");
  LoadScene("Nowhere");
  app.Step();
  EXPECT_FALSE(app.quitRequested()) << "the flag belongs to the load it was given with";
}

TEST_F(Scenes, ResourcesAreCachedAndAMissingOneIsAnEmptyResultWithALogLine) {
  assets.Write("Text/hello.txt", "hello");
  App app(AppConfig{.assetsDir = assets.path()});
  auto a = app.resources().Load<TextAsset>("Text/hello");
  auto b = app.resources().Load<TextAsset>("Text/hello");
  ASSERT_TRUE(a);
  // Equal handles, not just equal text, show that the second Load returned the cached object.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->text, "hello");
  LogCapture log;
  EXPECT_FALSE(app.resources().Load<TextAsset>("Level/Level_9"));
  EXPECT_TRUE(log.Contains("\"Level/Level_9\" not found"));
  EXPECT_FALSE(app.resources().Load<TextAsset>("../secrets"));  // never outside the assets folder
}

}  // namespace
