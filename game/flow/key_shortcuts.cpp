#include "game/flow/key_shortcuts.h"

#include <array>
#include <string_view>

#include "engine/core/app.h"
#include "engine/core/input.h"
#include "engine/core/objects.h"
#include "engine/core/system.h"
#include "engine/ui/button.h"

namespace game {

namespace {

// Button object names in the interface's layouts, in the order each key tries them.
constexpr std::array<std::string_view, 3> kBackButtons{"Close", "BackButton", "SettingButton"};
constexpr std::array<std::string_view, 4> kConfirmButtons{"ContinueButton", "NextButton", "RetryButton", "StartButton"};

template <size_t N> engine::Button* FirstTappable(const std::array<std::string_view, N>& names) {
  const std::vector<engine::Button*> buttons = engine::FindObjectsOfType<engine::Button>();
  for (std::string_view name : names)
    for (engine::Button* b : buttons)
      if (b->enabled() && b->gameObject().name == name && b->IsInteractable()) return b;
  return nullptr;
}

class KeyShortcuts final : public engine::System {
 public:
  explicit KeyShortcuts(engine::App& app) : app_(app) {}
  // After Update: a click that loads a scene is deferred to the frame's end like a tapped one.
  void OnAfterUpdate() override {
    const engine::InputState& input = app_.input();
    if (!app_.ActiveScene()) return;
    if (input.GetKeyDown(engine::Key::Back)) {
      if (engine::Button* b = FirstTappable(kBackButtons)) b->Click();
      return;
    }
    if (input.GetKeyDown(engine::Key::Confirm)) {
      if (FirstTappable(std::array<std::string_view, 1>{kBackButtons[0]})) return;  // a panel is open
      if (engine::Button* b = FirstTappable(kConfirmButtons)) b->Click();
    }
  }

 private:
  engine::App& app_;
};

}  // namespace

void InstallKeyShortcuts(engine::App& app) {
  if (!app.GetSystem<KeyShortcuts>()) app.AddSystem<KeyShortcuts>(app);
}

}  // namespace game
