#pragma once
// ScrollRect: a scroll view. Dragging anywhere over it (or over controls inside it) moves `content`
// inside `viewport` (default: this object's rectangle) along the enabled axes, by the pointer's
// movement in canvas units. Released with speed, the content coasts (inertia) and slows by
// decelerationRate per second. movementType Elastic lets the content be pulled past its edges
// with growing resistance and springs it back within about `elasticity` seconds; Clamped stops it
// at the edges; Unrestricted lets it go anywhere. All motion uses unscaled time and advances in
// LateUpdate. A drag that begins on a button cancels that button's click.
//
// normalizedPosition is 0 … 1 per axis (0: left / bottom edge of the content at the viewport's,
// 1: right / top edge), meaningful when the content is larger than the viewport.
//
// In scene files: "ScrollRect" {"content", "viewport" (object paths with a RectTransform),
// "horizontal", "vertical", "movementType": "Unrestricted" / "Elastic" / "Clamped",
// "elasticity", "inertia", "decelerationRate"}.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform;

class ScrollRect final : public Component, public IDragHandler {
 public:
  static void Describe();  // its listing in the component registry
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  // Called with normalizedPosition whenever the content moved (drag, inertia, spring-back, Set).
  std::function<void(Vec2)> onValueChanged;

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vec2(0); }
  bool isDragging() const { return dragging_; }
  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  void SetContent(RectTransform* c);

  void OnInitializePotentialDrag(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void LateUpdate() override;

 private:
  RectTransform* View() const;
  // The content's and viewport's rectangles in the viewport's local space.
  bool Bounds(Rect& contentRect, Rect& viewRect) const;
  // How far the content must move to be back inside (zero when inside), per axis.
  Vec2 Overshoot(Vec2 delta = Vec2(0)) const;
  void MoveContent(Vec2 anchoredPosition);

  Vec2 velocity_{0};
  bool dragging_ = false;
  Vec2 pointerStartLocal_{0};
  Vec2 contentStart_{0};
  Vec2 prevContentPos_{0};
};

}  // namespace engine
