#pragma once
// Canvases: the roots of interface trees. A root Canvas (one with no Canvas above it) is a
// screen-space overlay: its object is placed at the screen's centre and scaled so that every
// element's world position is a screen pixel (origin bottom left) while children are laid out in
// canvas units. A CanvasScaler on the same object picks that scale; without one a canvas unit is a
// pixel.
//
// Guarantees:
//   - A root canvas refits to the screen (size, scaler settings) whenever it is read (rect(),
//     layout) after the screen or the scaler changed, so reads never see a stale size.
//   - Root canvases draw in ascending sortingOrder, ties in scene and hierarchy order; within a
//     canvas, draw order is hierarchy order (a child over its parent, a later sibling over an
//     earlier one). Pointer events go to the topmost target in that order.
//   - A root canvas should itself be a root object of its scene: its placement is written as its
//     local position and scale.
// A Canvas below another Canvas is an ordinary element of the outer one.
//
// In scene files: "Canvas" {"sortingOrder"}, "CanvasScaler" {"uiScaleMode": "ConstantPixelSize" /
// "ScaleWithScreenSize", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0 … 1,
// "scaleFactor"}.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform;

class Canvas final : public Component {
 public:
  static void Describe();  // its listing in the component registry
  enum class RenderMode { ScreenSpaceOverlay };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  bool isRootCanvas() const;
  // Screen pixels per canvas unit (1 for a nested canvas: it inherits its root's scale).
  float scaleFactor() const;
  Canvas* rootCanvas();

  // Refits a root canvas to the screen now / only when something it depends on changed.
  void Refresh();
  void RefreshIfNeeded();

  // Enabled root canvases in draw order (bottom first).
  static std::vector<Canvas*> RootsInDrawOrder();

  ~Canvas() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t screenVersion_ = 0;
  float fittedScale_ = 0;
  bool refreshing_ = false;
};

class CanvasScaler final : public Component {
 public:
  static void Describe();  // its listing in the component registry
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{720, 1280};
  // 0: match the width, 1: match the height; between: a logarithmic blend of the two ratios, so
  // halving one and doubling the other cancel out.
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // ConstantPixelSize only

  // Pixels per canvas unit on a screen of `screen` pixels.
  float ComputeScale(Vec2 screen) const;
};

}  // namespace engine
