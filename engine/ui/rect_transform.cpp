/*
 * Turns anchors, pivot, anchored position and size delta into a local rectangle and a Transform
 * position, and converts direct Transform moves back. A setter first adopts any such move against
 * the parent rectangle, then changes its field, then places the element, which descends into the
 * children when the rectangle changed or a cascade is asked for. written_ remembers the position
 * last placed, so a differing Transform reveals an outside move. With driven_ set, adoption is off
 * and the setters refuse.
 */
#include "engine/ui/rect_transform.h"

#include <cassert>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
// Where asserts are compiled out, this turns a setter call on a driven rectangle into a logged
// no-op; true tells the caller to return.
bool RefuseDriven(const RectTransform& rt, bool driven, const char* what) {
  if (!driven) return false;
  LogErrorF(
      "RectTransform.{} on \"{}\" ignored: a root canvas sizes its own rectangle from the screen; "
      "move or size a child of the canvas instead",
      what, rt.gameObject().name);
  return true;
}
}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  RectTransform* p = parentRectTransform();
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
  // A root canvas fits its rectangle to the screen on demand, so reads never see a stale size.
  if (Canvas* c = GetComponent<Canvas>()) c->RefreshIfNeeded();
  // Recurses up the parents until one has no RectTransform. The result is computed afresh on each
  // read; lastRect_ serves only to detect changes.
  return RectIn(parentRect());
}

// The pivot picks the point between the anchors. With parent (-100, -50, 200, 100), anchors (0, 0)
// to (1, 1) and pivot (0.5, 0), the weight is (0.5, 0) and the point (0, -50).
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  Vec2 weight = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parent.min() + parent.size() * weight;
}

// For a parent 200 wide, anchors 0 to 1, sizeDelta -20 and pivot 0.5, the width is 180 and x is
// -90. A zero parent leaves sizeDelta as the whole size.
Rect RectTransform::RectIn(const Rect& parent) const {
  Vec2 span = parent.size() * (anchorMax_ - anchorMin_);
  Vec2 size = span + sizeDelta_;
  return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Sync() const {
  if (driven_) return;
  const Vec3& lp = transform().localPosition();
  // Compared before the parent rectangle is computed, so a read of an unmoved element skips the
  // walk up the tree.
  if (lp.x == written_.x && lp.y == written_.y) return;
  SyncWith(parentRect());
}

void RectTransform::SyncWith(const Rect& parent) const {
  if (driven_) return;
  const Vec3& lp = transform().localPosition();
  if (lp.x == written_.x && lp.y == written_.y) return;
  // Inverse of the sum in Place: a local x of 30 with the anchor point at 10 gives an anchored x
  // of 20.
  anchoredPosition_ = Vec2(lp) - AnchorReference(parent);
  written_ = {lp.x, lp.y};
}

void RectTransform::Place(const Rect& parent, bool cascade) {
  // An outside move must be adopted before the target is computed, or the write below would undo
  // it.
  SyncWith(parent);
  Vec2 target = AnchorReference(parent) + anchoredPosition_;
  const Vec3 lp = transform().localPosition();
  if (lp.x != target.x || lp.y != target.y) transform().SetLocalPosition(Vec3(target, lp.z));
  written_ = {target.x, target.y};
  Rect own = RectIn(parent);
  // The whole rectangle is compared, not just its size: a new pivot shifts the lower-left corner
  // from which the children's anchor points are measured. placed_ forces the first descent.
  bool sizeChanged = !placed_ || own != lastRect_;
  lastRect_ = own;
  placed_ = true;
  if (sizeChanged || cascade) PlaceChildren(own, cascade);
}

void RectTransform::PlaceChildren(const Rect& own, bool cascade) {
  Transform& t = transform();
  // A child without a RectTransform is skipped together with everything below it.
  for (int i = 0; i < t.childCount(); ++i)
    if (auto* child = t.GetChild(i)->gameObject().GetComponent<RectTransform>()) child->Place(own, cascade);
}

void RectTransform::ForceUpdate() {
  if (driven_) {
    if (Canvas* c = GetComponent<Canvas>()) c->RefreshIfNeeded();
    // The zero parent makes sizeDelta the canvas size; the canvas's own Transform position is not
    // written here.
    PlaceChildren(RectIn(Rect{}), true);
    return;
  }
  Place(parentRect(), true);
}

Vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

Vec2 RectTransform::offsetMin() const {
  Sync();
  // The anchor span cancels out, so the parent's size is not needed. Anchored position 10,
  // sizeDelta 100 and pivot 0.5 give offsetMin -40 and offsetMax 60.
  return anchoredPosition_ - sizeDelta_ * pivot_;
}

Vec2 RectTransform::offsetMax() const {
  Sync();
  return anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_);
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  assert(!driven_ && "a root canvas drives its own rectangle");
  if (RefuseDriven(*this, driven_, "SetAnchors")) return;
  Rect parent = parentRect();
  // Must run while the old anchors are still set: the same local position converts to a different
  // anchored position under the new ones.
  SyncWith(parent);
  anchorMin_ = min;
  anchorMax_ = max;
  Place(parent, false);
}

void RectTransform::SetPivot(Vec2 v) {
  assert(!driven_ && "a root canvas drives its own rectangle");
  if (RefuseDriven(*this, driven_, "SetPivot")) return;
  Rect parent = parentRect();
  SyncWith(parent);
  pivot_ = v;
  Place(parent, false);
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  assert(!driven_ && "a root canvas drives its own rectangle");
  if (RefuseDriven(*this, driven_, "SetAnchoredPosition")) return;
  Rect parent = parentRect();
  // Marks an outside move as taken over; otherwise the SyncWith inside Place would replace v with
  // that move.
  SyncWith(parent);
  anchoredPosition_ = v;
  Place(parent, false);
}

void RectTransform::SetSizeDelta(Vec2 v) {
  assert(!driven_ && "a root canvas drives its own rectangle");
  if (RefuseDriven(*this, driven_, "SetSizeDelta")) return;
  Rect parent = parentRect();
  SyncWith(parent);
  sizeDelta_ = v;
  Place(parent, false);
}

void RectTransform::SetOffsetMin(Vec2 v) {
  assert(!driven_ && "a root canvas drives its own rectangle");
  if (RefuseDriven(*this, driven_, "SetOffsetMin")) return;
  Rect parent = parentRect();
  SyncWith(parent);
  // From anchored position 0, sizeDelta 100 and pivot 0.5, moving offsetMin from -50 to -30 gives
  // shift 20, sizeDelta 80 and anchored position 10; offsetMax stays at 50.
  Vec2 shift = v - (anchoredPosition_ - sizeDelta_ * pivot_);
  sizeDelta_ -= shift;
  anchoredPosition_ += shift * (Vec2(1) - pivot_);
  Place(parent, false);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  assert(!driven_ && "a root canvas drives its own rectangle");
  if (RefuseDriven(*this, driven_, "SetOffsetMax")) return;
  Rect parent = parentRect();
  SyncWith(parent);
  // Mirror of SetOffsetMin: from the same start, raising offsetMax from 50 to 70 gives sizeDelta
  // 120 and anchored position 10, with offsetMin still -50.
  Vec2 shift = v - (anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_));
  sizeDelta_ += shift;
  anchoredPosition_ += shift * pivot_;
  Place(parent, false);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect parent = parentRect();
  int i = axis == Axis::Horizontal ? 0 : 1;
  Vec2 d = sizeDelta_;
  // Subtracts what the anchors already span: size 150 in a parent 200 wide with anchors 0 to 1
  // needs sizeDelta -50. The other axis keeps its value.
  d[i] = size - parent.size()[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(d);
}

void RectTransform::GetLocalCorners(Vec3 corners[4]) const {
  Rect r = rect();
  corners[0] = Vec3(r.xMin(), r.yMin(), 0);
  corners[1] = Vec3(r.xMin(), r.yMax(), 0);
  corners[2] = Vec3(r.xMax(), r.yMax(), 0);
  corners[3] = Vec3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
  Sync();
  // Comes before the matrix is fetched, because rect() may refresh a canvas on the way.
  GetLocalCorners(corners);
  const Mat4& m = transform().localToWorldMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = Vec3(m * Vec4(corners[i], 1));
}

Rect RectTransform::WorldRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  Vec2 lo(c[0]), hi(c[0]);
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, Vec2(c[i]));
    hi = glm::max(hi, Vec2(c[i]));
  }
  return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
  Sync();
  const Mat4& m = transform().localToWorldMatrix();
  // The element's plane is its local z = 0; screen points lie on world z = 0 in front of it, so the
  // point is taken straight along the world z axis onto that plane.
  Vec3 origin = Vec3(m[3]);
  Vec3 ax = Vec3(m[0]), ay = Vec3(m[1]);
  float det = ax.x * ay.y - ax.y * ay.x;
  // The determinant vanishes when an axis is scaled to zero or the plane is seen edge-on; no
  // unique local point exists then.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  Vec2 d = screen - Vec2(origin);
  // Cramer's rule for d = local.x * ax + local.y * ay. At scale 2 the determinant is 4, and d =
  // (10, 6) gives local (5, 3).
  local = Vec2((d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det);
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 local;
  return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

void RectTransform::Awake() {
  Rect parent = parentRect();
  SyncWith(parent);
  bool hasMin = !std::isnan(authoredOffsetMin_.x) && !std::isnan(authoredOffsetMin_.y);
  bool hasMax = !std::isnan(authoredOffsetMax_.x) && !std::isnan(authoredOffsetMax_.y);
  Vec2 authoredMin = authoredOffsetMin_, authoredMax = authoredOffsetMax_;
  // Cleared before use, and also for a driven rectangle, so authored offsets are applied at most
  // once.
  authoredOffsetMin_ = authoredOffsetMax_ = Vec2(std::numeric_limits<float>::quiet_NaN());
  if (driven_) return;
  // Each setter keeps the opposite corner, so with both offsets authored the second call does not
  // disturb the first.
  if (hasMin) SetOffsetMin(authoredMin);
  if (hasMax) SetOffsetMax(authoredMax);
  // The setters above descend only if the rectangle changed; this cascade reaches the children in
  // either case.
  Place(parent, true);
}

void RectTransform::OnEnable() {
  if (!driven_) Place(parentRect(), true);
}

GameObject* CreateUiObject(std::string_view name, Transform* parent) {
  GameObject* o = CreateObject(name, parent);
  if (!o->GetComponent<RectTransform>()) o->AddComponent<RectTransform>();
  return o;
}

// Engine state that copies carry but files never hold.
template <> struct Codec<WrittenPosition> : PlainCopy<WrittenPosition> {
  static void Load(WrittenPosition&, const DataNode&, LoadContext& ctx) {
    ctx.Fail("is kept by the engine and cannot be authored; leave it out (use \"anchoredPosition\")");
  }
  static std::string Kind() { return "engine state"; }
};

// Layout first: a rectangle is placed before the widgets on it read it at their Awake.
void RectTransform::Describe() {
  ComponentRegistry::Get()
      .Register<RectTransform>("RectTransform")
      .Order(-1000)
      .Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_)
      .Field("offsetMin", &RectTransform::authoredOffsetMin_)
      .Field("offsetMax", &RectTransform::authoredOffsetMax_)
      .Field("_placedAt", &RectTransform::written_);
}

}  // namespace engine
