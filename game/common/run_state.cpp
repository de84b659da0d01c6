#include "game/common/run_state.h"

#include <unordered_map>

#include "engine/core/app.h"
#include "engine/core/system.h"

namespace game {

namespace {
// Held by the App as a system so that it lives exactly as long as the run; it has no frame hooks.
class RunStore final : public engine::System {
 public:
  std::unordered_map<std::type_index, std::shared_ptr<void>> slots;
};
}  // namespace

std::shared_ptr<void>& run_detail::Slot(std::type_index type) {
  engine::App* app = engine::App::TryCurrent();
  if (!app) {
    static RunStore detached;
    return detached.slots[type];
  }
  RunStore* store = app->GetSystem<RunStore>();
  if (!store) store = &app->AddSystem<RunStore>();
  return store->slots[type];
}

}  // namespace game
