// engine/ui in one screen: a scaled canvas, a sliced button with a label, a click listener, a
// filled progress bar, a faded panel and the pointer-over test, driven by injected taps; then
// what the overlay holds for the renderer.
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/platform/screen.h"
#include "engine/render/overlay.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_input.h"

using namespace engine;

int main() {
  App app(AppConfig{.assetsDir = SC_ASSETS_DIR, .fixedFrameTime = 1.0f / 60.0f});
  Screen::SetSize(1080, 1920);  // a phone at 1.5 × the 720 × 1280 reference (the app's screen)
  InstallUI(app);
  app.NewScene("Sample");

  GameObject* canvas = CreateUiObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();  // reference 720 × 1280, match width

  // A button 200 units above the bottom centre.
  GameObject* start = CreateUiObject("Start", &canvas->transform());
  auto* rt = start->GetComponent<RectTransform>();
  rt->SetAnchors({0.5f, 0}, {0.5f, 0});
  rt->SetSizeDelta({360, 120});
  rt->SetAnchoredPosition({0, 200});
  auto* face = start->AddComponent<Image>();
  face->sprite = app.resources().Load<Sprite>("Sprite/button_green");
  face->type = Image::Type::Sliced;
  int clicks = 0;
  start->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

  GameObject* label = CreateUiObject("Label", &start->transform());
  auto* lrt = label->GetComponent<RectTransform>();
  lrt->SetAnchors({0, 0}, {1, 1});
  lrt->SetSizeDelta({0, 0});
  auto* text = label->AddComponent<Text>();
  text->text = "START";
  text->fontSize = 48;
  text->fontStyle = FontStyle::Bold;
  text->alignment = TextAnchor::MiddleCenter;
  text->outlineWidth = 2;

  // A progress bar filled to 40 %, inside a half-transparent panel at the top.
  GameObject* panel = CreateUiObject("Panel", &canvas->transform());
  auto* prt = panel->GetComponent<RectTransform>();
  prt->SetAnchors({0, 1}, {1, 1});
  prt->SetPivot({0.5f, 1});
  prt->SetSizeDelta({-40, 100});
  prt->SetAnchoredPosition({0, -20});
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  GameObject* bar = CreateUiObject("Bar", &panel->transform());
  auto* brt = bar->GetComponent<RectTransform>();
  brt->SetAnchors({0, 0}, {1, 1});
  brt->SetSizeDelta({-20, -20});
  auto* fill = bar->AddComponent<Image>();
  fill->sprite = app.resources().Load<Sprite>("Sprite/progress_fill");
  fill->type = Image::Type::Filled;
  fill->fillAmount = 0.4f;

  app.Step();
  const Rect button = rt->WorldRect();  // screen pixels
  LogInfoF("button at ({:.0f}, {:.0f}) size {:.0f} x {:.0f} px", button.x, button.y, button.width, button.height);

  // A tap: press and release on the button.
  const Vec2 centre = button.center();
  app.input().TouchDown(0, centre);
  app.Step();
  LogInfoF("finger over the interface: {}", UI::IsPointerOverUI(0));
  app.input().TouchUp(0, centre);
  app.Step();
  LogInfoF("clicks: {}", clicks);

  const OverlayList& overlay = Overlay();
  LogInfoF("overlay: {} quads in {} draws", overlay.vertices.size() / 4, overlay.draws.size());
  return clicks == 1 ? 0 : 1;
}
