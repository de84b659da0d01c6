#pragma once
// CanvasGroup: settings for a whole subtree. Its alpha multiplies into every graphic below it (and
// into nested groups' alphas); interactable false makes every control below it ignore input;
// blocksRaycasts false makes everything below it transparent to pointer events and to the
// pointer-over-interface test. ignoreParentGroups stops the groups above from reaching in.
//
// In scene files: "CanvasGroup" {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}.
#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
 public:
  static void Describe();  // its listing in the component registry
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void SetAlpha(float a) { alpha = a; }
  float GetAlpha() const { return alpha; }
};

// What the enabled groups at and above `object` add up to (stopping at one that ignores its
// parents; groups on inactive objects do not count).
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
