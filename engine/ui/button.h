#pragma once
// Button: a click is a press and a release on the same button (see pointer_events.h); onClick then
// runs its listeners. While held (and the pointer is still over it) the button shows its pressed
// look: targetGraphic (default: the Image on the same object) takes pressedColor times its own
// colour and the object's scale is multiplied by pressedScale; both return on release. A button
// that is not interactable (itself or through a CanvasGroup) takes no presses, shows disabledColor
// and never clicks; it still blocks the pointer like any raycast target.
//
// In scene files: "Button" {"interactable", "targetGraphic", "normalColor", "pressedColor",
// "disabledColor", "pressedScale", "onClick": [...]}.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  static void Describe();  // its listing in the component registry
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;
  UiEvent onClick;

  // Interactable here and in every CanvasGroup above.
  bool IsInteractable() const;
  void SetInteractable(bool on) { interactable = on; }
  bool isPressed() const { return pressed_; }
  // Runs onClick as if tapped (ignores interactable, as scripted taps should).
  void Click() { onClick.Invoke(); }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void ApplyLook();
  Graphic* Target() const;
  bool pressed_ = false;
  int pointer_ = 0;
  bool scaled_ = false;
  Vec3 restScale_{1};
};

}  // namespace engine
