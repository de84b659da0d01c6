#include "game/flow/links.h"

#include "engine/core/log.h"
#include "engine/core/objects.h"

namespace game {

namespace {
ToastPresenter g_presenter = nullptr;  // a function, not state of a run: the code that shows toasts
}

LevelSceneLink* FindLevelScene() {
  for (engine::Component* c : engine::FindObjectsOfType<engine::Component>())
    if (auto* link = dynamic_cast<LevelSceneLink*>(c)) return link;
  return nullptr;
}

void SetToastPresenter(ToastPresenter presenter) { g_presenter = presenter; }

void ShowToast(const std::string& text, float duration) {
  if (g_presenter)
    g_presenter(text, duration);
  else
    engine::LogInfoF("toast ({} s): {}", duration, text);
}

}  // namespace game
