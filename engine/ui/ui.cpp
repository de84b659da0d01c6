#include "engine/ui/ui.h"

#include "engine/core/app.h"
#include "engine/render/texture.h"
#include "engine/ui/detail/ui_system.h"
#include "engine/ui/font.h"

namespace engine {

void InstallUI(App& app) {
  RegisterUiTypes();
  // Loaders are registered on every call, so an app whose resource root was replaced (tests)
  // gets them again; the system is added once.
  RegisterTextureLoaders(app.resources());
  RegisterFontResources(app.resources());
  if (!app.GetSystem<UiSystem>()) app.AddSystem<UiSystem>(app.input());
}

}  // namespace engine
