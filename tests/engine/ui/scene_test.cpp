#include <filesystem>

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
    StartCounter::starts = 0;
  }
};

TEST_F(UiScene, AnAuthoredScreenLaysOutDrawsAndCallsItsBoundMethod) {
  ScreenAssets assets;
  app.resources() = Resources(assets.dir.path());
  InstallUI(app);  // loaders again, for the new resource root
  Screen::SetSize(1080, 1920);  // 1.5 × the reference
  ASSERT_TRUE(app.LoadSceneNow("Screen"));
  Frame();
  GameObject* start = FindObject("Canvas/Start");
  ASSERT_NE(start, nullptr);
  ExpectRectNear(start->GetComponent<RectTransform>()->WorldRect(), {540 - 270, 300 - 90, 540, 180}, 1e-2f);
  ExpectRectNear(FindObject("Canvas/Start/Label")->GetComponent<RectTransform>()->WorldRect(),
                 {540 - 270, 300 - 90, 540, 180}, 1e-2f);
  EXPECT_FALSE(Overlay().draws.empty());

  Tap({540, 300}, {540, 300});
  EXPECT_EQ(StartCounter::starts, 1);
  start->GetComponent<Button>()->Click();  // scripted taps run the same binding
  EXPECT_EQ(StartCounter::starts, 2);
}

TEST_F(UiScene, ACopiedButtonCallsTheCopyOfATargetInsideTheCopiedTree) {
  GameObject* root = CreateUiObject("Panel");
  root->AddComponent<StartCounter>();
  GameObject* button = CreateUiObject("Button", &root->transform());
  button->AddComponent<Button>()->onClick.calls.push_back({root, "StartCounter", "GameStartClick"});
  int codeCalls = 0;
  button->GetComponent<Button>()->onClick.AddListener([&] { ++codeCalls; });

  GameObject* copy = Instantiate(*root);
  copy->transform().GetChild(0)->gameObject().GetComponent<Button>()->Click();
  EXPECT_EQ(StartCounter::starts, 1);
  EXPECT_EQ(codeCalls, 0);  // code listeners belong to the original only
  Ref<GameObject> target = copy->transform().GetChild(0)->gameObject().GetComponent<Button>()->onClick.calls[0].target;
  EXPECT_EQ(target.get(), copy);
}

TEST_F(UiScene, AMissingMethodIsLoggedAndSkipped) {
  GameObject* o = CreateUiObject("B");
  auto* b = o->AddComponent<Button>();
  b->onClick.calls.push_back({o, "", "NoSuchMethod"});
  LogCapture log;
  b->Click();
  EXPECT_TRUE(log.Contains("NoSuchMethod"));
}

}  // namespace
}  // namespace ui_test
