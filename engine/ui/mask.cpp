/*
 * Lists the mask component and its single authored field in the registry.
 */
#include "engine/ui/mask.h"

#include "engine/core/registry.h"

namespace engine {

void Mask::Describe() {
  ComponentRegistry::Get().Register<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace engine
