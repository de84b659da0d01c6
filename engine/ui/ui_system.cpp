/*
 * Runs the interface's two steps of a frame: OnFrameStart empties the overlay and turns input
 * events into handler calls, and OnLateUpdateDone lays out the canvases and fills the overlay with
 * quads. Each pointer has an entry in pointers_ that Press fills with its targets, Move updates
 * and may turn into a drag, and Release closes with a click or the end of the drag. Handlers can
 * change the scene, so targets are kept as handles and checked for null again before use.
 */
#include "engine/ui/detail/ui_system.h"

#include "engine/core/input.h"
#include "engine/render/overlay.h"
#include "engine/ui/canvas.h"
#include "engine/ui/detail/ui_walk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"

namespace engine {

namespace {
GameObject* HitObject(Vec2 screen) {
  Graphic* g = UI::RaycastTop(screen);
  return g ? &g->gameObject() : nullptr;
}
}  // namespace

// The overlay is not owned by the system, so its quads would outlive it.
UiSystem::~UiSystem() { Overlay().Clear(); }

void UiSystem::OnFrameStart() {
  // Cleared here rather than after drawing, so a run without a renderer never piles frames up
  // and quads others add during the frame survive until the render phase.
  Overlay().Clear();
  // Must follow the clear, or quads added by a pointer handler would be lost.
  DispatchPointers();
}

void UiSystem::OnLateUpdateDone() { Draw(Overlay()); }

// Built anew at each stage so that it shows the pointer's state at that moment, such as `pressed`
// being null once a drag has taken over.
PointerEventData UiSystem::EventFor(int id, const Pointer& p, Vec2 delta) const {
  PointerEventData e;
  e.pointerId = id;
  e.position = p.position;
  e.delta = delta;
  e.pressPosition = p.pressPosition;
  e.pressed = p.pressed.get();
  e.dragging = p.dragging;
  return e;
}

void UiSystem::DispatchPointers() {
  // A copy: handlers may inject input for the next frame, which must not disturb this walk.
  const std::vector<InputEvent> events = input_.FrameEvents();
  for (const InputEvent& ev : events) {
    using K = InputEvent::Kind;
    switch (ev.kind) {
      case K::TouchDown: Press(ev.fingerId, ev.position); break;
      case K::MouseDown: Press(kMousePointer, ev.position); break;
      case K::TouchMove: Move(ev.fingerId, ev.position); break;
      case K::MouseMove: Move(kMousePointer, ev.position); break;
      case K::TouchUp: Release(ev.fingerId, ev.position, false); break;
      case K::MouseUp: Release(kMousePointer, ev.position, false); break;
      // A cancel ends the pointer where it was last seen, ignoring the event's own position.
      case K::TouchCancel: Release(ev.fingerId, pointers_[ev.fingerId].position, true); break;
      case K::KeyDown:
      case K::KeyUp: break;  // keys are not pointers
    }
  }
}

void UiSystem::Press(int id, Vec2 position) {
  Pointer& p = pointers_[id];
  if (p.down) Release(id, p.position, true);  // a second down without an up: close the first
  p = Pointer{};
  p.down = true;
  p.position = p.pressPosition = position;
  p.eligibleForClick = true;
  GameObject* hit = HitObject(position);
  // The pointer stays down without targets, so its later moves and release call no handler.
  if (!hit) return;
  GameObject* clickOwner = nullptr;
  GameObject* dragOwner = nullptr;
  GameObject* downOwner = nullptr;
  // The three searches are separate because the owners may differ: on a button inside a
  // ScrollRect, the click goes to the button and the drag to the ScrollRect.
  FindHandlerUp<IPointerClickHandler>(hit, &clickOwner);
  FindHandlerUp<IDragHandler>(hit, &dragOwner);
  IPointerDownHandler* down = FindHandlerUp<IPointerDownHandler>(hit, &downOwner);
  p.clickTarget = clickOwner;
  p.dragTarget = dragOwner;
  p.pressed = downOwner ? downOwner : clickOwner;
  if (down) down->OnPointerDown(EventFor(id, p, Vec2(0)));
  // Read through the handle again, since OnPointerDown has just run.
  if (GameObject* d = p.dragTarget.get())
    if (IDragHandler* h = FindHandlerUp<IDragHandler>(d)) h->OnInitializePotentialDrag(EventFor(id, p, Vec2(0)));
}

void UiSystem::Move(int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.down) {
    // A mouse with no button held only has its position recorded; a finger that isn't down is
    // ignored.
    if (id == kMousePointer) pointers_[id].position = position;
    return;
  }
  Pointer& p = it->second;
  const Vec2 delta = position - p.position;
  p.position = position;
  GameObject* dragObject = p.dragTarget.get();
  // Without a drag target the click stays possible however far the pointer travels; Release then
  // decides by what lies under it.
  if (!dragObject) return;
  // Measured from the press, not the last move, so many small steps add up to a drag.
  if (!p.dragging && glm::length(position - p.pressPosition) >= kDragThreshold) {
    p.dragging = true;
    p.eligibleForClick = false;
    // The pressed control lets go: dragging a list by one of its buttons is not a tap on it.
    if (GameObject* pressed = p.pressed.get(); pressed && pressed != dragObject) {
      if (auto* up = FindHandlerUp<IPointerUpHandler>(pressed)) up->OnPointerUp(EventFor(id, p, delta));
      // Keeps Release from sending a second OnPointerUp.
      p.pressed.reset();
    }
    if (auto* h = FindHandlerUp<IDragHandler>(p.dragTarget.get())) h->OnBeginDrag(EventFor(id, p, delta));
  }
  // The move that crosses the threshold sends both OnBeginDrag and OnDrag, with the same delta:
  // that last step only, not the distance since the press.
  if (p.dragging)
    if (auto* h = FindHandlerUp<IDragHandler>(p.dragTarget.get())) h->OnDrag(EventFor(id, p, delta));
}

void UiSystem::Release(int id, Vec2 position, bool cancelled) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.down) return;
  // The last stretch is handled as a move first, so it reaches the drag handler and can itself
  // start a drag, which rules out the click.
  if (!cancelled && position != it->second.position) Move(id, position);
  Pointer& p = pointers_[id];
  p.down = false;
  const PointerEventData e = EventFor(id, p, Vec2(0));
  if (GameObject* pressed = p.pressed.get())
    if (auto* up = FindHandlerUp<IPointerUpHandler>(pressed)) up->OnPointerUp(e);
  if (!cancelled && p.eligibleForClick)
    if (GameObject* target = p.clickTarget.get()) {
      GameObject* releaseOwner = nullptr;
      // A click needs the press and the release to resolve to the same owner, not the same
      // graphic: pressing a button's label and releasing on its image still counts.
      FindHandlerUp<IPointerClickHandler>(HitObject(position), &releaseOwner);
      if (releaseOwner == target)
        if (auto* click = FindHandlerUp<IPointerClickHandler>(target)) click->OnPointerClick(e);
    }
  if (p.dragging)
    if (auto* h = FindHandlerUp<IDragHandler>(p.dragTarget.get())) h->OnEndDrag(e);
  // Only the position survives; targets and drag state are dropped so that nothing carries over to
  // the next press.
  Pointer rest;
  rest.position = position;
  p = rest;
}

void UiSystem::Draw(OverlayList& overlay) {
  // Every root is laid out before the walk, so the meshes and matrices below use this frame's
  // rectangles.
  for (Canvas* c : Canvas::RootsInDrawOrder())
    if (RectTransform* rt = c->GetComponent<RectTransform>()) rt->ForceUpdate();
  std::vector<UiMesh> meshes;
  WalkInterface([&](const UiVisit& v) {
    if (!v.drawn || v.alpha <= 0) return;
    // A clip that shrank to nothing hides everything below it (a zero clip means "none" to the
    // overlay, so it must not be passed on).
    if (v.clipped && (v.clip.width <= 0 || v.clip.height <= 0)) return;
    // One vector serves all graphics, so it is emptied before each build.
    meshes.clear();
    v.graphic->BuildMesh(meshes);
    const Mat4& m = v.graphic->transform().localToWorldMatrix();
    const Vec4 clip = v.clipped ? Vec4(v.clip.x, v.clip.y, v.clip.width, v.clip.height) : Vec4(0);
    for (const UiMesh& mesh : meshes)
      for (const UiQuad& q : mesh.quads) {
        Color color = q.color;
        // The inherited alpha scales the quad's own: 0.5 on 0.5 draws at 0.25.
        color.a *= v.alpha;
        if (color.a <= 0) continue;
        Vec2 corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = Vec2(m * Vec4(q.pos[i], 0, 1));
        overlay.AddQuad(mesh.texture, corners, q.uv, color, clip);
      }
  });
}

}  // namespace engine
