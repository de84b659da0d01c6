/*
 * Lets a tester choose a level or flip the top bar, storing the choice in the preferences and then
 * reloading the scene so that it is rebuilt from them. Start either hides everything or schedules
 * InitGM, which binds the buttons to the handlers below and sets the level to begin from. The
 * panel and the button that opens it are shown in turn.
 */
#include "game/interface/gm_panel.h"

#include <climits>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/constants.h"
#include "game/common/play_events.h"
#include "game/common/play_session.h"
#include "game/interface/game_settings.h"

namespace game {

namespace {

// The listener holds the panel by reference: a button may outlive it.
void Bind(const engine::Ref<engine::Button>& button, GM* gm, void (GM::*handler)()) {
  engine::Ref<GM> self = gm;
  if (engine::Button* b = button.get())
    b->onClick.AddListener([self, handler] {
      if (GM* g = self.get()) (g->*handler)();
    });
}

// Through the scene's game manager if it has one: a panel must not conjure one up in a scene
// without it.
void Reload() {
  // When raising the request gives false, the active scene is loaded again directly.
  if (!Events<LevelChangeRequested>().Raise({.kind = LevelChangeRequested::Kind::Reload}))
    engine::LoadScene(engine::ActiveSceneName());
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.get()) b->gameObject().SetActive(shown);
}

}  // namespace

std::string GM::LevelLabel(int level) { return "Level:" + std::to_string(level); }

void GM::Start() {
  if (!GameSettings::TestingEnabled()) {
    SetShown(showPanelButton, false);
    SetShown(panel, false);
    return;
  }
  Invoke("InitGM", kInitDelay);
}

void GM::InitGM() {
  Bind(panel, this, &GM::HidePanel);
  Bind(showPanelButton, this, &GM::ShowPanel);
  Bind(addlevel, this, &GM::AddLevel);
  Bind(lossLevel, this, &GM::LossLevel);
  Bind(determineLevel, this, &GM::GotoLevel);
  Bind(topUI, this, &GM::TopUI);
  const std::optional<int> running = Session().RunningLevel();
  // A running level wins over the stored one; with neither, the choice begins at 1.
  aimLevel = running ? *running : engine::Prefs::GetInt(G::LEVEL, 1);
  RefreshLevelText();
}

void GM::RefreshLevelText() {
  if (engine::Text* t = levelText.get()) t->SetText(LevelLabel(aimLevel));
}

void GM::ShowPanel() {
  SetShown(panel, true);
  SetShown(showPanelButton, false);
}

void GM::HidePanel() {
  SetShown(panel, false);
  SetShown(showPanelButton, true);
}

// Unlike HidePanel, this hides the opening button too, so no control is left on screen to bring
// the panel back.
void GM::Withdraw() {
  SetShown(showPanelButton, false);
  SetShown(panel, false);
}

void GM::AddLevel() {
  // Incrementing INT_MAX would be signed overflow, which is undefined, so the number stays there.
  if (aimLevel < INT_MAX) ++aimLevel;  // no upper bound but the integer's own
  RefreshLevelText();
}

void GM::LossLevel() {
  // 5 becomes 4 and 1 stays 1; a stored 0 or negative number is also brought up to 1.
  aimLevel = aimLevel > 1 ? aimLevel - 1 : 1;
  RefreshLevelText();
}

void GM::GotoLevel() {
  // Stored before the reload, since the choice has to outlast this component's scene.
  engine::Prefs::SetInt(G::LEVEL, aimLevel);
  engine::Prefs::Save();
  Reload();
}

void GM::TopUI() {
  const int stored = engine::Prefs::GetInt(TOPUI, 0);
  // Any stored value other than 0 counts as on, so 1 and 5 both become 0, and 0 becomes 1.
  engine::Prefs::SetInt(TOPUI, stored != 0 ? 0 : 1);
  engine::Prefs::Save();
  Reload();
}

// InitGM is registered beside the button operations because Start invokes it by name; the two
// strings must stay the same.
void GM::Describe() {
  engine::ComponentRegistry::Get()
      .Register<GM>("GM")
      .Field("panel", &GM::panel)
      .Field("showPanelButton", &GM::showPanelButton)
      .Field("addlevel", &GM::addlevel)
      .Field("lossLevel", &GM::lossLevel)
      .Field("determineLevel", &GM::determineLevel)
      .Field("topUI", &GM::topUI)
      .Field("levelText", &GM::levelText)
      .Method("InitGM", &GM::InitGM)
      .Method("ShowPanel", &GM::ShowPanel)
      .Method("HidePanel", &GM::HidePanel)
      .Method("AddLevel", &GM::AddLevel)
      .Method("LossLevel", &GM::LossLevel)
      .Method("GotoLevel", &GM::GotoLevel)
      .Method("TopUI", &GM::TopUI);
}

}  // namespace game
