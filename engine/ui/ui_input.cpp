/*
 * Answers what lies under a point by filtering the interface walk, and answers for a pointer by
 * first looking up its position in the app's input.
 */
#include "engine/ui/ui_input.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/ui/detail/ui_walk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The walk goes in draw order, so reversing it puts the topmost first. Alpha and the drawn flag
// are not consulted: a mask's hidden graphic can still be hit.
std::vector<Graphic*> UI::RaycastAll(Vec2 screen) {
  std::vector<Graphic*> hits;
  WalkInterface([&](const UiVisit& v) {
    if (!v.graphic->raycastTarget || !v.blocksRaycasts) return;
    if (v.clipped && !v.clip.Contains(screen)) return;
    RectTransform* rt = v.graphic->rectTransform();
    if (rt && rt->ContainsScreenPoint(screen)) hits.push_back(v.graphic);
  });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* UI::RaycastTop(Vec2 screen) {
  std::vector<Graphic*> hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

bool UI::IsScreenPointOverUI(Vec2 screen) { return RaycastTop(screen) != nullptr; }

Vec2 UI::PointerPosition(int pointerId) {
  App* app = App::TryCurrent();
  if (!app) return Vec2(-1);
  const InputState& input = app->input();
  if (pointerId == kMousePointer) return input.mousePosition();
  for (const Touch& t : input.touches())
    if (t.fingerId == pointerId) return t.position;
  return Vec2(-1);
}

bool UI::IsPointerOverUI(int pointerId) {
  App* app = App::TryCurrent();
  if (!app) return false;
  // A missing finger must be turned away here, because PointerPosition's (-1, -1) is an ordinary
  // point to the raycast and a rectangle reaching past the screen's corner would contain it.
  if (pointerId != kMousePointer) {
    const auto& touches = app->input().touches();
    if (std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == pointerId; }))
      return false;
  }
  return IsScreenPointOverUI(PointerPosition(pointerId));
}

}  // namespace engine
