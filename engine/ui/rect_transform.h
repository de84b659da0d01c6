#pragma once
// Rectangle transforms: the layout of one interface element inside its parent's rectangle. A
// RectTransform sits next to the object's Transform and writes the Transform's local position, so
// that on a screen-space canvas an element's world position is the screen pixel position of its
// pivot (origin bottom left). Scale and rotation stay the Transform's own.
//
// The anchors (anchorMin, anchorMax) are fractions of the parent rectangle; the
// element's corners sit at offsetMin / offsetMax from them. Equivalently the pivot sits at
// anchoredPosition from the pivot-weighted anchor point, and sizeDelta is the size beyond the
// anchors' span. Every setter keeps the two descriptions consistent and re-places the element (and,
// when its size changed, its descendants) at once, so reads right after a write see the new layout.
//
// Moving the Transform directly (SetPosition, a tween, a copy placed at a point) is honoured: the
// next read or layout pass takes the new local position over into anchoredPosition.
//
// In scene files: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"; "offsetMin" and
// "offsetMax" may be authored too and are applied after those. Leave the object's "position" out: when
// given it is taken over as the element's placement.
#include <limits>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {

struct WrittenPosition {
  float x = 0;
  float y = 0;
};

class RectTransform final : public Component {
 public:
  static void Describe();  // its listing in the component registry
  enum class Axis { Horizontal, Vertical };

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return sizeDelta_; }
  // Lower-left corner relative to the lower-left anchor; upper-right corner relative to the
  // upper-right anchor.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;

  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  // Keeps anchoredPosition, so the rectangle moves around the pivot (the run-time behaviour
  // animations rely on; an authoring tool would keep the corners instead).
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // Moves one corner, keeping the other: sizeDelta and anchoredPosition change together.
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Makes the size along one axis `size`, whatever the anchors span.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The local rectangle, relative to the pivot (the Transform's origin), in this element's units.
  Rect rect() const;
  // The parent's rectangle (a zero rectangle at the origin when the parent has none).
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;

  // Corners in order bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vec3 corners[4]) const;
  void GetWorldCorners(Vec3 corners[4]) const;
  // Axis-aligned bounds of the world corners: screen pixels on a screen-space canvas.
  Rect WorldRect() const;
  // Screen point → this element's local rectangle space; false when the transform is degenerate.
  bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screen) const;

  // Places this element and everything under it from the current fields now (normally done by
  // the setters and by the UI system's layout pass each frame).
  void ForceUpdate();

  void Awake() override;
  void OnEnable() override;

 private:
  friend class Canvas;
  friend struct UiLayout;

  void Sync() const;  // takes a direct Transform move over into anchoredPosition
  void SyncWith(const Rect& parent) const;
  Vec2 AnchorReference(const Rect& parent) const;
  Rect RectIn(const Rect& parent) const;
  // Writes the Transform's local position; descends into the children when the size changed or
  // `cascade` asks for it.
  void Place(const Rect& parent, bool cascade);
  void PlaceChildren(const Rect& own, bool cascade);
  void AfterSizeChange();

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  mutable Vec2 anchoredPosition_{0};
  Vec2 sizeDelta_{100, 100};
  // Authored offsets, applied once at Awake (NaN: not authored).
  Vec2 authoredOffsetMin_{std::numeric_limits<float>::quiet_NaN()};
  Vec2 authoredOffsetMax_{std::numeric_limits<float>::quiet_NaN()};

  // The local position this component last wrote; any other value was written by someone else.
  // Copied with the component (as engine state, never authored), so a copy of a laid-out element
  // keeps its anchored position instead of re-reading it from a Transform placed for another
  // parent.
  mutable WrittenPosition written_;
  Rect lastRect_{};
  bool placed_ = false;
  bool driven_ = false;  // a root canvas sets the fields; adoption is off
};

// A new object with a RectTransform under `parent` (null: a root of the active scene).
GameObject* CreateUiObject(std::string_view name, Transform* parent = nullptr);

}  // namespace engine
