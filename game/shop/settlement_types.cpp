/*
 * Lists the settlement panel's fields and methods with the component registry, each under a name
 * string equal to its C++ name. The button, image, text and unlock plane headers are included
 * because settlement_panel.h only forward-declares those classes.
 */
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shop/settlement_panel.h"
#include "game/shop/settlement_types.h"
#include "game/shop/unlock_plane.h"

namespace game {

void RegisterSettlementTypes() {
  // The strings are the names the registry knows these members by, so renaming a member in C++
  // alone leaves its registered name unchanged.
  engine::ComponentRegistry::Get()
      .Register<SettlementPanel>("SettlementPanel")
      .Field("victoryPanel", &SettlementPanel::victoryPanel)
      .Field("failPanel", &SettlementPanel::failPanel)
      .Field("tripleMoneyButton", &SettlementPanel::tripleMoneyButton)
      .Field("moneyText", &SettlementPanel::moneyText)
      .Field("tripleMoneyText", &SettlementPanel::tripleMoneyText)
      .Field("moneyImage", &SettlementPanel::moneyImage)
      .Field("money", &SettlementPanel::money)
      .Field("multiple", &SettlementPanel::multiple)
      .Field("unlockPlane", &SettlementPanel::unlockPlane)
      .Method("TripleMoneyButton", &SettlementPanel::TripleMoneyButton)
      .Method("NextLevel", &SettlementPanel::NextLevel)
      .Method("ReloadLevel", &SettlementPanel::ReloadLevel)
      .Method("ShowVictoryPanel", &SettlementPanel::ShowVictoryPanel)
      .Method("ShowFailPanel", &SettlementPanel::ShowFailPanel);
}

}  // namespace game
