/*
 * Loads screens from JSON written to a temporary folder, and builds a few objects in code, to
 * check that layout, drawing and button calls work from authored data. A component type is
 * registered with its methods before a scene naming it is loaded, and InstallUI runs again after
 * the resource root changes. The called methods record into static members, because the loader
 * creates the components and the tests hold no pointer to them.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/core/temp_assets.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class StartCounter : public Component {
 public:
  static inline int starts = 0;
  void GameStartClick() { ++starts; }
};

// The screen a game scene would author: a canvas, a sliced button bound to a registered method,
// and a stretched label.
const char* kScreen = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "StartCounter"}]},
  {"name": "Canvas", "components": [
     {"type": "RectTransform"}, {"type": "Canvas"},
     {"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0}],
   "children": [
     {"name": "Start", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
         "anchoredPosition": [0, 200], "sizeDelta": [360, 120]},
        {"type": "Image", "sprite": "Sprite/button_green", "imageType": "Sliced"},
        {"type": "Button", "onClick": [{"target": "GameManager", "component": "StartCounter",
                                        "method": "GameStartClick"}]}],
      "children": [
        {"name": "Label", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Text", "text": "START", "fontSize": 48, "fontStyle": "Bold",
            "alignment": "MiddleCenter", "outlineWidth": 2}]}]}]}]})";

// Assets of its own: the scene file beside a copy of the real button sprite.
struct ScreenAssets {
  ScreenAssets() {
    dir.Write("Scenes/Screen.json", kScreen);
    // copy_file does not create missing folders, and this form of it throws if the source sprite
    // cannot be read.
    std::filesystem::create_directories(dir.path() + "/Sprite");
    std::filesystem::copy_file(std::string(SC_ASSETS_DIR) + "/Sprite/button_green.png",
                               dir.path() + "/Sprite/button_green.png");
  }
  testing_support::TempDir dir;
};

class UiScene : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ComponentRegistry::Get()
        .Register<StartCounter>("StartCounter")
        .Method("GameStartClick", &StartCounter::GameStartClick);
    // The counter is static and would otherwise carry over from an earlier test in the same
    // process.
    StartCounter::starts = 0;
  }
};

TEST_F(UiScene, AnAuthoredScreenLaysOutDrawsAndCallsItsBoundMethod) {
  ScreenAssets assets;
  app.resources() = Resources(assets.dir.path());
  InstallUI(app);               // loaders again, for the new resource root
  Screen::SetSize(1080, 1920);  // 1.5 × the reference
  ASSERT_TRUE(app.LoadSceneNow("Screen"));
  Frame();
  GameObject* start = FindObject("Canvas/Start");
  ASSERT_NE(start, nullptr);
  // The scale is 1080 / 720 = 1.5. The anchor is the bottom middle (540, 0), the centre lies 200 *
  // 1.5 = 300 above it, and 360 × 120 becomes 540 × 180.
  ExpectRectNear(start->GetComponent<RectTransform>()->WorldRect(), {540 - 270, 300 - 90, 540, 180}, 1e-2f);
  ExpectRectNear(FindObject("Canvas/Start/Label")->GetComponent<RectTransform>()->WorldRect(),
                 {540 - 270, 300 - 90, 540, 180}, 1e-2f);
  EXPECT_FALSE(Overlay().draws.empty());

  // The label covers the whole button, so this tap also shows that text lets the press through.
  Tap({540, 300}, {540, 300});
  EXPECT_EQ(StartCounter::starts, 1);
  start->GetComponent<Button>()->Click();  // scripted taps run the same binding
  EXPECT_EQ(StartCounter::starts, 2);
}

TEST_F(UiScene, ACopiedButtonCallsTheCopyOfATargetInsideTheCopiedTree) {
  GameObject* root = CreateUiObject("Panel");
  root->AddComponent<StartCounter>();
  GameObject* button = CreateUiObject("Button", &root->transform());
  // An authored call holds its target as data, which a copy can redirect; the listener added below
  // is plain code.
  button->AddComponent<Button>()->onClick.calls.push_back({root, "StartCounter", "GameStartClick"});
  int codeCalls = 0;
  button->GetComponent<Button>()->onClick.AddListener([&] { ++codeCalls; });

  GameObject* copy = Instantiate(*root);
  copy->transform().GetChild(0)->gameObject().GetComponent<Button>()->Click();
  EXPECT_EQ(StartCounter::starts, 1);
  EXPECT_EQ(codeCalls, 0);  // code listeners belong to the original only
  // The static counter cannot tell which StartCounter was called, so the target itself is
  // compared: it must be the copy and not root.
  Ref<GameObject> target = copy->transform().GetChild(0)->gameObject().GetComponent<Button>()->onClick.calls[0].target;
  EXPECT_EQ(target.get(), copy);
}

TEST_F(UiScene, AMissingMethodIsLoggedAndSkipped) {
  GameObject* o = CreateUiObject("B");
  auto* b = o->AddComponent<Button>();
  // The component name is empty, as in scene calls that leave it out, so only the method's name is
  // there to go by. The failed lookup must end in a log line while Click returns normally.
  b->onClick.calls.push_back({o, "", "NoSuchMethod"});
  LogCapture log;
  b->Click();
  EXPECT_TRUE(log.Contains("NoSuchMethod"));
}

// Methods with one argument, bound from a scene file: each call passes the argument it carries, a
// method without its kind of argument gets the empty value, and an ignored authored field loads.
class ArgSink : public Component {
 public:
  static inline std::vector<std::string> got;
  void Level(int v) { got.push_back("int " + std::to_string(v)); }
  void Flag(bool b) { got.push_back(b ? "bool true" : "bool false"); }
  void Speed(float f) { got.push_back("float " + std::to_string(f)); }
  void Say(const std::string& s) { got.push_back("say " + s); }
  // The optional keeps a missing argument apart from an empty text: with "go" it records "tip go",
  // with no stringArg "tip none".
  void Tip(std::optional<std::string> s) { got.push_back(s ? "tip " + *s : "tip none"); }
};

// The order of the calls matters, as the results are compared as one list. Flag takes its bool
// from intArg, and the last call carries a string where Level wants an int, so Level gets 0.
const char* kArgScreen = R"({"objects": [
  {"name": "Sink", "components": [{"type": "ArgSink", "legacy": {"anything": [1, 2]}}]},
  {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": [
     {"target": "Sink", "method": "Level", "intArg": 7},
     {"target": "Sink", "method": "Flag", "intArg": 1},
     {"target": "Sink", "method": "Flag"},
     {"target": "Sink", "method": "Speed", "floatArg": 0.5},
     {"target": "Sink", "method": "Say", "stringArg": "hi"},
     {"target": "Sink", "method": "Tip", "stringArg": "go"},
     {"target": "Sink", "method": "Tip"},
     {"target": "Sink", "component": "ArgSink", "method": "Level", "stringArg": "not an int"}]}]}]})";

TEST_F(UiScene, AuthoredCallsPassTheirArgumentToTheMethod) {
  ComponentRegistry::Get()
      .Register<ArgSink>("ArgSink")
      .Ignore("legacy")
      .Method("Level", &ArgSink::Level)
      .Method("Flag", &ArgSink::Flag)
      .Method("Speed", &ArgSink::Speed)
      .Method("Say", &ArgSink::Say)
      .Method("Tip", &ArgSink::Tip);
  ArgSink::got.clear();
  testing_support::TempDir dir;
  dir.Write("Scenes/Args.json", kArgScreen);
  app.resources() = Resources(dir.path());
  InstallUI(app);
  ASSERT_TRUE(app.LoadSceneNow("Args"));
  // One click runs all eight calls in their authored order.
  FindObject("Button")->GetComponent<Button>()->Click();
  // std::to_string prints a float with six decimals, hence 0.500000 for 0.5.
  const std::vector<std::string> want = {"int 7",  "bool true", "bool false", "float 0.500000",
                                         "say hi", "tip go",    "tip none",   "int 0"};
  EXPECT_EQ(ArgSink::got, want);
  const TypeInfo* info = ComponentRegistry::Get().Find("ArgSink");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->FindMethod("Tip")->argument, "string?");
  // An ignored field stays known to the type under a kind of its own, which lets the scene's
  // nested legacy object load although ArgSink has no such member.
  EXPECT_EQ(info->FindField("legacy")->kind, "ignored");
}

}  // namespace
}  // namespace ui_test
