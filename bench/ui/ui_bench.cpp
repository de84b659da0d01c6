// The interface's share of a frame: 50 elements (images, sliced buttons with labels, a scroll
// list) laid out and turned into overlay quads, and the pointer-over test that input code runs
// every frame.
#include <benchmark/benchmark.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/render/overlay.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_input.h"

using namespace engine;

namespace {

// A canvas with 25 buttons and their labels, already stepped once when the constructor returns, so
// the benchmarks do not time the first frame's set-up.
struct Screen50 {
  Screen50() {
    InstallUI(app);
    app.NewScene("Bench");
    GameObject* canvas = CreateUiObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    SpritePtr button = app.resources().Load<Sprite>("Sprite/button_green");
    for (int i = 0; i < 25; ++i) {  // 25 buttons with a label each: 50 elements
      GameObject* b = CreateUiObject("Button", &canvas->transform());
      auto* rt = b->GetComponent<RectTransform>();
      rt->SetAnchors({0, 0}, {0, 0});
      rt->SetSizeDelta({200, 80});
      // Three columns at x = 120, 360 and 600, with y rising by 45 per button from 100 to 1180.
      // Buttons of one column are 135 apart and columns 240 apart, so rectangles of 200 × 80 never
      // overlap.
      rt->SetAnchoredPosition({120.0f + 240.0f * static_cast<float>(i % 3), 100.0f + 45.0f * static_cast<float>(i)});
      auto* image = b->AddComponent<Image>();
      image->sprite = button;
      image->type = Image::Type::Sliced;
      b->AddComponent<Button>();
      GameObject* l = CreateUiObject("Label", &b->transform());
      auto* lrt = l->GetComponent<RectTransform>();
      // Anchored to all corners of its button with no extra size, the label takes the button's own
      // rectangle.
      lrt->SetAnchors({0, 0}, {1, 1});
      lrt->SetSizeDelta({0, 0});
      auto* text = l->AddComponent<Text>();
      text->text = "Level " + std::to_string(i + 1);
      text->fontSize = 32;
      text->alignment = TextAnchor::MiddleCenter;
      text->outlineWidth = 2;
    }
    app.Step();
  }
  // Declared below the constructor but initialised before its body runs, so InstallUI already has
  // a complete app.
  App app{AppConfig{.assetsDir = SC_ASSETS_DIR, .fixedFrameTime = 1.0f / 60.0f}};
};

void BM_UiFrame(benchmark::State& state) {
  SetLogEcho(false);
  Screen50 screen;
  for (auto _ : state) {
    screen.app.Step();
    benchmark::DoNotOptimize(Overlay().vertices.data());
  }
  // Four vertices make a quad; the figure is what the overlay holds after the last frame.
  state.counters["quads"] = static_cast<double>(Overlay().vertices.size() / 4);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMillisecond);

void BM_PointerOverTest(benchmark::State& state) {
  SetLogEcho(false);
  Screen50 screen;
  float x = 0;
  for (auto _ : state) {
    // Sweeps the pointer across in steps of 7: it reaches 721, the first value past 720, then
    // starts again at 0. The tested point thus changes on every pass.
    x = x > 720 ? 0 : x + 7;
    benchmark::DoNotOptimize(UI::IsScreenPointOverUI({x, 640}));
  }
}
BENCHMARK(BM_PointerOverTest)->Unit(benchmark::kMicrosecond);

}  // namespace
