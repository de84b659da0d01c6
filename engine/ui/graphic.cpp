/*
 * Looks up a graphic's related components and folds the canvas groups from an object upwards into
 * one state.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

GroupState GroupStateOf(const GameObject& object) {
  GroupState s;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // Returns after counting this group itself: alpha 0.5 under a parent's 0.4 stays 0.5, not
      // 0.2.
      if (g->ignoreParentGroups) return s;
    }
  }
  return s;
}

}  // namespace engine
