/*
 * Tracks one pointer from press to release and turns that state into a tint and a scale. The
 * pointer handlers record the press, LateUpdate refreshes the look every frame, and ApplyLook is
 * the one place that changes the scale. Clicks arrive as their own event, so onClick does not
 * depend on the pressed state kept here.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_input.h"

namespace engine {

bool Button::IsInteractable() const { return interactable && GroupStateOf(gameObject()).interactable; }

// The Image is looked up on each call, so one added later is picked up. The result is null when
// there is neither, and callers check for that.
Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Image>();
}

void Button::Awake() { restScale_ = transform().localScale(); }

void Button::OnPointerDown(const PointerEventData& e) {
  // The first pointer owns the press: a second finger is ignored until that pointer is released.
  if (!IsInteractable() || pressed_) return;
  pressed_ = true;
  pointer_ = e.pointerId;
  restScale_ = transform().localScale();
  ApplyLook();
}

void Button::OnPointerUp(const PointerEventData& e) {
  if (!pressed_ || e.pointerId != pointer_) return;
  pressed_ = false;
  ApplyLook();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

// The press is dropped before the look is applied, so ApplyLook sees a button that is not held and
// puts the scale back.
void Button::OnDisable() {
  pressed_ = false;
  ApplyLook();
}

void Button::LateUpdate() {
  // The held look follows the pointer: it shows only while the pointer is still over the button,
  // as a hint that releasing there clicks.
  if (pressed_ || scaled_)
    ApplyLook();
  else if (Graphic* g = Target())
    g->stateTint = IsInteractable() ? normalColor : disabledColor;
}

void Button::ApplyLook() {
  bool showPressed = pressed_ && IsInteractable();
  if (showPressed) {
    // Over the button: the topmost target under the pointer is this button or inside it.
    showPressed = false;
    // The hit may be a label or icon inside the button, so the walk goes up through its parents
    // until it meets this object.
    if (Graphic* hit = UI::RaycastTop(UI::PointerPosition(pointer_)))
      for (Transform* t = &hit->transform(); t; t = t->parent())
        if (&t->gameObject() == &gameObject()) showPressed = true;
  }
  if (Graphic* g = Target())
    g->stateTint = !IsInteractable() ? disabledColor : showPressed ? pressedColor : normalColor;
  const bool wantScaled = showPressed && pressedScale != 1;
  // scaled_ makes the shrink happen once per hold. Without it each frame would multiply again:
  // 0.95, then 0.9025, and so on.
  if (wantScaled && !scaled_) {
    restScale_ = transform().localScale();
    transform().SetLocalScale(restScale_ * Vec3(pressedScale, pressedScale, 1));
    scaled_ = true;
  } else if (!wantScaled && scaled_) {
    // Puts back the scale saved when the shrink began, so a scale set by other code during the
    // hold is overwritten.
    transform().SetLocalScale(restScale_);
    scaled_ = false;
  }
}

// An event loads as its list of authored calls; code listeners are run-time state and never copy.
template <> struct Codec<UiEvent> {
  static void Load(UiEvent& value, const DataNode& node, LoadContext& ctx) {
    Codec<std::vector<UiEventCall>>::Load(value.calls, node, ctx);
  }
  static void Copy(const UiEvent& s, UiEvent& d, const CloneMap& map) {
    Codec<std::vector<UiEventCall>>::Copy(s.calls, d.calls, map);
  }
  static std::string Kind() { return "event"; }
};

void Button::Describe() {
  auto& reg = ComponentRegistry::Get();
  reg.RegisterRecord<UiEventCall>("UiEventCall")
      .Field("target", &UiEventCall::target)
      .Field("component", &UiEventCall::component)
      .Field("method", &UiEventCall::method)
      .Field("intArg", &UiEventCall::intArg)
      .Field("floatArg", &UiEventCall::floatArg)
      .Field("stringArg", &UiEventCall::stringArg);
  reg.Register<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Field("pressedScale", &Button::pressedScale)
      .Field("onClick", &Button::onClick)
      .Method("Click", &Button::Click);
}

}  // namespace engine
