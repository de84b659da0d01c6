/*
 * Scrolls a content rectangle behind a view by dragging, coasting and springing back. Bounds
 * measures both in the view's local space, Overshoot turns that into the shift needed to cover the
 * view again, and MoveContent applies a position and reports it. A drag places the content
 * relative to the press, while LateUpdate samples its motion into velocity_; once the drag ends,
 * LateUpdate uses that velocity to coast or feed the spring.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Resistance of an elastic edge: the content follows the finger less the further it is pulled,
// approaching but never reaching one view size of travel.
float RubberDelta(float overStretching, float viewSize) {
  // The guard avoids dividing by zero. For a view of 100, a pull of 100 yields about 35.5 and a
  // pull of 200 about 52.4.
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` that settles in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1 for positive dt, so a long frame does not make
  // the spring blow up.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Do not overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

void ScrollRect::SetContent(RectTransform* c) {
  content = c;
  velocity_ = Vec2(0);
  // Rebased so that LateUpdate does not take the distance between the old and new content's
  // positions for drag speed.
  if (c) prevContentPos_ = c->anchoredPosition();
}

bool ScrollRect::Bounds(Rect& contentRect, Rect& viewRect) const {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return false;
  viewRect = v->rect();
  Vec3 corners[4];
  // Going through world corners makes the result the content's bounds as the view sees them,
  // including scale and rotation between the two.
  c->GetWorldCorners(corners);
  Vec2 lo(INFINITY), hi(-INFINITY);
  for (const Vec3& w : corners) {
    Vec2 local;
    if (!v->ScreenPointToLocal(Vec2(w), local)) return false;
    lo = glm::min(lo, local);
    hi = glm::max(hi, local);
  }
  contentRect = Rect::MinMax(lo, hi);
  return true;
}

// Returns the shift that would bring the content back over the view after a move by `delta`; zero
// on an axis that is disabled or already covered.
Vec2 ScrollRect::Overshoot(Vec2 delta) const {
  Rect cr, vr;
  if (movementType == MovementType::Unrestricted || !Bounds(cr, vr)) return Vec2(0);
  RectTransform* c = content.get();
  Vec2 offset(0);
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    float lo = cr.min()[a] + delta[a], hi = cr.max()[a] + delta[a];
    const float vlo = vr.min()[a], vhi = vr.max()[a];
    // Content smaller than the view is treated as view-sized around its pivot, so it rests
    // where its pivot puts it instead of rattling between the two edges.
    const float excess = (vhi - vlo) - (hi - lo);
    // View 0 to 100, content 20 to 80, pivot 1: excess 40 widens the content to -20 to 80, the
    // offset becomes 20, and the content rests at 40 to 100.
    if (excess > 0) {
      lo -= excess * c->pivot()[a];
      hi += excess * (1 - c->pivot()[a]);
    }
    // With the view at 0 to 100, content at 20 to 320 gives -20, and content at -250 to 50 gives
    // 50.
    if (lo > vlo)
      offset[a] = vlo - lo;
    else if (hi < vhi)
      offset[a] = vhi - hi;
  }
  return offset;
}

void ScrollRect::MoveContent(Vec2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 now = c->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  // An unchanged position ends here, so listeners hear only of real moves.
  if (position == now) return;
  c->SetAnchoredPosition(position);
  if (onValueChanged) onValueChanged(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { velocity_ = Vec2(0); }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  RectTransform* v = View();
  if (!content || !v || !isActiveAndEnabled()) return;
  // From the press, not from where the drag threshold was crossed, so the content stays under
  // the finger exactly.
  if (!v->ScreenPointToLocal(e.pressPosition, pointerStartLocal_)) return;
  // Recorded only after the checks pass; if one fails, dragging_ is not set here.
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
  OnDrag(e);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  RectTransform* v = View();
  RectTransform* c = content.get();
  if (!dragging_ || !c || !v) return;
  Vec2 local;
  if (!v->ScreenPointToLocal(e.position, local)) return;
  // Measured from the start of the drag rather than added up per event, so rounding does not
  // accumulate and the content returns with the finger.
  Vec2 position = contentStart_ + (local - pointerStartLocal_);
  Vec2 offset = Overshoot(position - c->anchoredPosition());
  if (movementType != MovementType::Unrestricted) {
    position += offset;
    if (movementType == MovementType::Elastic) {
      Rect cr, vr;
      // The result can be ignored: a nonzero offset means Bounds already succeeded inside
      // Overshoot.
      Bounds(cr, vr);
      // The offset has put the content back on the edge; this lets part of the pull through. In a
      // view of 100, an offset of -100 leaves it about 35.5 beyond the edge.
      for (int a = 0; a < 2; ++a)
        if (offset[a] != 0) position[a] -= RubberDelta(offset[a], vr.size()[a]);
    }
  }
  MoveContent(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

Vec2 ScrollRect::normalizedPosition() {
  Rect cr, vr;
  if (!Bounds(cr, vr)) return Vec2(0);
  Vec2 out(0);
  for (int a = 0; a < 2; ++a) {
    // Room is the scrollable distance. View 0 to 100 and content -50 to 250 give room 200 and
    // position 50 / 200 = 0.25.
    const float room = cr.size()[a] - vr.size()[a];
    // Without room to scroll the position is 0 when the content's low edge is at or below the
    // view's, 1 otherwise.
    out[a] = room <= 0 ? (cr.min()[a] > vr.min()[a] ? 1.0f : 0.0f) : (vr.min()[a] - cr.min()[a]) / room;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  Rect cr, vr;
  RectTransform* c = content.get();
  if (!c || !Bounds(cr, vr)) return;
  Vec2 position = c->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    const float room = cr.size()[a] - vr.size()[a];
    // Without room the low edges are aligned whatever `p` is. `p` is not clamped, so values
    // outside 0 to 1 place the content past its ends.
    const float wantMin = vr.min()[a] - p[a] * std::max(room, 0.0f);
    position[a] += wantMin - cr.min()[a];
  }
  velocity_ = Vec2(0);
  MoveContent(position);
  // Keeps this jump out of the velocity sampled during a drag.
  prevContentPos_ = c->anchoredPosition();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = Time::UnscaledDeltaTime();
  // Also protects the division by dt in the velocity sample below.
  if (dt <= 0) return;
  Vec2 offset = Overshoot();
  if (!dragging_ && (offset != Vec2(0) || velocity_ != Vec2(0))) {
    Vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float v = velocity_[a];
        // The target is the edge itself, and speed left from coasting enters the spring, so the
        // content may run on a little before it turns back.
        position[a] = SmoothDamp(position[a], position[a] + offset[a], v, elasticity, dt);
        velocity_[a] = std::fabs(v) < 1 ? 0 : v;
      } else if (inertia) {
        // decelerationRate is the fraction of speed left after one second, whatever the frame
        // rate: at 0.1, a speed of 1000 falls to 100.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Tested on the planned position before it is written, so a clamped list stops at the edge
      // without first being moved past it.
      Vec2 back = Overshoot(position - c->anchoredPosition());
      position += back;
      for (int a = 0; a < 2; ++a)
        if (back[a] != 0) velocity_[a] = 0;
    }
    MoveContent(position);
  }
  if (dragging_ && inertia) {
    // Smoothed, so one uneven frame at release does not fling the content.
    Vec2 now = (c->anchoredPosition() - prevContentPos_) / dt;
    // The blend weight grows with the frame time: 0.2 at dt 0.02, and from 0.1 seconds up the new
    // sample replaces the old velocity.
    velocity_ = glm::mix(velocity_, now, std::min(1.0f, dt * 10));
  }
  // Updated outside drags too, so the first sample of the next drag covers one frame's movement.
  prevContentPos_ = c->anchoredPosition();
}

void ScrollRect::Describe() {
  auto& reg = ComponentRegistry::Get();
  reg.RegisterEnum<ScrollRect::MovementType>("MovementType", {"Unrestricted", "Elastic", "Clamped"});
  reg.Register<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
}

}  // namespace engine
