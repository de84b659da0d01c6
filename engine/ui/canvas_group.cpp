/*
 * Registers the group's four settings under the names scene files use, so each string here must
 * match the key in scene data.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/registry.h"

namespace engine {

void CanvasGroup::Describe() {
  ComponentRegistry::Get()
      .Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
