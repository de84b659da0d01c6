#pragma once
// A running app with the UI installed, an empty scene and a 720 × 1280 screen, plus helpers to
// build elements and tap them through the input injection calls.
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/objects.h"
#include "engine/platform/screen.h"
#include "engine/render/overlay.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace ui_test {

using namespace engine;

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Reset();
    InstallUI(app);
    app.NewScene("ui");
  }
  void TearDown() override { Screen::Reset(); }

  GameObject* MakeCanvas(const char* name = "Canvas", bool scaler = true) {
    GameObject* c = CreateUiObject(name);
    c->AddComponent<Canvas>();
    if (scaler) c->AddComponent<CanvasScaler>();
    return c;
  }
  // An element with point anchors at `anchor`, pivot 0.5.
  static RectTransform* Element(const char* name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = CreateUiObject(name, &parent->transform());
    auto* rt = o->GetComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }
  void Frame() { app.Step(); }
  void Tap(Vec2 down, Vec2 up, int finger = 0) {
    app.input().TouchDown(finger, down);
    Frame();
    app.input().TouchUp(finger, up);
    Frame();
  }

  App app{AppConfig{.assetsDir = SC_ASSETS_DIR, .fixedFrameTime = 1.0f / 60.0f}};
};

inline void ExpectRectNear(const Rect& got, const Rect& want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.width, want.width, tolerance);
  EXPECT_NEAR(got.height, want.height, tolerance);
}

}  // namespace ui_test
