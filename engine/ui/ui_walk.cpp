/*
 * Visits the enabled graphics under each root canvas, parents before children, and gives each the
 * alpha, flags and clip gathered on the way down.
 */
#include "engine/ui/detail/ui_walk.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// The state is passed by value, so what one child's groups and masks change never reaches its
// siblings.
void Walk(GameObject& o, UiVisit state, const std::function<void(const UiVisit&)>& visit) {
  if (!o.activeInHierarchy()) return;
  for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // Resets before this group's own values apply: alpha 0.5 inside a 0.5 parent gives 0.25, but
    // 0.5 with this flag.
    if (g->ignoreParentGroups) state.alpha = 1, state.interactable = true, state.blocksRaycasts = true;
    state.alpha *= g->alpha;
    state.interactable = state.interactable && g->interactable;
    state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
  }
  Mask* mask = o.GetComponent<Mask>();
  if (mask && !mask->enabled()) mask = nullptr;
  for (Graphic* g : o.GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    UiVisit v = state;
    v.graphic = g;
    v.drawn = !mask || mask->showMaskGraphic;
    visit(v);
  }
  // Done after the object's own graphics are visited, so a mask clips its children and not itself;
  // nested masks leave only the area they share.
  if (mask)
    if (RectTransform* rt = o.GetComponent<RectTransform>()) {
      Rect r = rt->WorldRect();
      state.clip = state.clipped ? state.clip.Intersect(r) : r;
      state.clipped = true;
    }
  Transform& t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i)->gameObject(), state, visit);
}

}  // namespace

void WalkInterface(const std::function<void(const UiVisit&)>& visit) {
  for (Canvas* c : Canvas::RootsInDrawOrder()) {
    c->RefreshIfNeeded();
    Walk(c->gameObject(), UiVisit{}, visit);
  }
}

}  // namespace engine
