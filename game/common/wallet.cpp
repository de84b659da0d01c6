/*
 * Changes money and the stored level so that both reach disk through one save, then announces the
 * new amount. Whether a payment also advances the level depends on the session's won flag.
 */
#include "game/common/wallet.h"

#include <limits>

#include "engine/core/prefs.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/common/play_events.h"
#include "game/common/play_session.h"

namespace game {

void Wallet::Pay(int amount) {
  G::dc().AddMoney(amount);
  if (Session().won) StoreNextLevel();  // written by the Save below, with the money
  G::dc().Save();
  Events<MoneyChanged>().Raise({.money = G::dc().GetMoney()});
}

void Wallet::StoreNextLevel() {
  const int level = Session().level;
  // Winning level 7 stores 8 however often this runs, since the session's level stays 7.
  engine::Prefs::SetInt(G::LEVEL, level < std::numeric_limits<int>::max() ? level + 1 : level);
}

void Wallet::TakeBackWonAdvance() {
  // GameManager::NextLevel clears won before it reloads, so the advance it stored passes through
  // here untouched.
  if (!Session().won) return;
  engine::Prefs::SetInt(G::LEVEL, Session().level);
  engine::Prefs::Save();
}

}  // namespace game
