/*
 * Fits each root canvas to the screen and lists the enabled roots in drawing order. Refresh takes
 * the scale from CanvasScaler, writes it to the canvas's transform and sizes the rect so that rect
 * times scale covers the screen; RefreshIfNeeded repeats this only when the screen or the scale
 * has changed. Nested canvases are not fitted and report a scale of 1. Enabling and disabling keep
 * a per-app list up to date, and RootsInDrawOrder filters and sorts it.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// With a reference of 800 x 600 and a screen of 1600 x 600, the logarithms are 1 and 0: match 0
// gives 2, match 1 gives 1, and match 0.5 gives about 1.41. The result is a positive factor, which
// Refresh needs because it divides by it.
float CanvasScaler::ComputeScale(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize)
    return std::isfinite(scaleFactor) && scaleFactor > 0 ? scaleFactor : 1.0f;
  // Written as !(x > 0) rather than x <= 0 so that NaN is caught too.
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1;
  // Blending the logarithms keeps the blend symmetric: a screen twice as wide and half as tall
  // as the reference gives 1 at match 0.5.
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

bool Canvas::isRootCanvas() const {
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// Walks all the way up and keeps the last canvas met, so the topmost one wins and a canvas with
// none above returns itself.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (Canvas* c = p->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return 1;
  Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  return scaler ? scaler->ComputeScale(screen) : 1.0f;
}

// Does nothing for a nested canvas or one without a RectTransform. refreshing_ turns away a call
// that comes back in while the writes below are still under way.
void Canvas::Refresh() {
  if (refreshing_ || !isRootCanvas()) return;
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  refreshing_ = true;
  Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  float s = scaleFactor();
  // Both values are what RefreshIfNeeded compares with later, so they must be the ones used for
  // this fit.
  screenVersion_ = Screen::version();
  fittedScale_ = s;

  rt->driven_ = true;
  rt->anchorMin_ = rt->anchorMax_ = Vec2(0);
  rt->pivot_ = Vec2(0.5f);
  // On a 1920 x 1080 screen with s = 2, the rect is 960 x 540 units, which the scale of 2 brings
  // back to the full screen. With the pivot in the middle, the position is the screen's centre,
  // 960, 540.
  rt->sizeDelta_ = screen / s;
  rt->anchoredPosition_ = screen * 0.5f;
  Transform& t = transform();
  if (t.localRotation() != Quat(1, 0, 0, 0)) t.SetLocalRotation(Quat(1, 0, 0, 0));
  if (t.localScale() != Vec3(s, s, 1)) t.SetLocalScale(Vec3(s, s, 1));
  rt->Place(Rect{}, false);
  refreshing_ = false;
}

void Canvas::RefreshIfNeeded() {
  if (refreshing_) return;
  // The scale is compared as well, because a change to the scaler's settings alters it without
  // touching the screen version.
  if (screenVersion_ != Screen::version() || fittedScale_ != scaleFactor()) Refresh();
}

namespace {

// Enabled canvases, so finding the interface never walks the whole 3D scene (the pointer-over
// test runs several times a frame).
// The running app's (see run_state.h).
struct EnabledCanvases {
  std::vector<Canvas*> list;
};
std::vector<Canvas*>& Enabled() { return RunState<EnabledCanvases>().list; }

void Forget(Canvas* c) { std::erase(Enabled(), c); }

// Scene, then sibling indices from the root down: hierarchy order as a sortable key.
std::vector<int> HierarchyKey(const Canvas& c) {
  // Indices are gathered from the canvas up to its root, the scene is added last, and the reverse
  // puts the scene first. A canvas at index 0 under a root at index 2 in scene 1 gets {1, 2, 0},
  // and comparing such keys element by element gives hierarchy order.
  std::vector<int> key;
  for (const Transform* t = &c.transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
  const GameObject& rootObject = c.transform().root().gameObject();
  // Stays 0 when no app is running or the object's scene is not among the loaded ones.
  int sceneIndex = 0;
  if (App* app = App::TryCurrent()) {
    std::vector<Scene*> scenes = app->LoadedScenes();
    for (size_t i = 0; i < scenes.size(); ++i)
      if (scenes[i] == rootObject.scene()) sceneIndex = static_cast<int>(i);
  }
  key.push_back(sceneIndex);
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

// Keys are built once per canvas before the sort, so the comparison does not walk the hierarchy
// again. A lower sortingOrder comes first, and the key only settles ties.
std::vector<Canvas*> Canvas::RootsInDrawOrder() {
  std::vector<std::pair<std::vector<int>, Canvas*>> found;
  for (Canvas* c : Enabled())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) found.emplace_back(HierarchyKey(*c), c);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
    return a.first < b.first;
  });
  std::vector<Canvas*> out;
  out.reserve(found.size());
  for (auto& [key, c] : found) out.push_back(c);
  return out;
}

// Repeats what OnDisable does, so the list cannot keep a pointer to a destroyed canvas; forgetting
// one that is not listed changes nothing.
Canvas::~Canvas() { Forget(this); }

void Canvas::OnDisable() { Forget(this); }

void Canvas::Awake() {
  // Must come before Refresh, which returns without fitting anything when there is no
  // RectTransform.
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  Refresh();
}

void Canvas::OnEnable() {
  // The search keeps each canvas in the list once; a duplicate would come back twice from
  // RootsInDrawOrder.
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
  Refresh();
}

void Canvas::Describe() {
  auto& reg = ComponentRegistry::Get();
  reg.RegisterEnum<Canvas::RenderMode>("RenderMode", {"ScreenSpaceOverlay"});
  reg.Register<Canvas>("Canvas")
      .Order(-999)
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

void CanvasScaler::Describe() {
  auto& reg = ComponentRegistry::Get();
  reg.RegisterEnum<CanvasScaler::ScaleMode>("ScaleMode", {"ConstantPixelSize", "ScaleWithScreenSize"});
  reg.Register<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

}  // namespace engine
