#include "game/shop/shop_news.h"

#include "engine/core/prefs.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/shop/unlock_manager.h"

namespace game {

namespace {
// What the shop puts on offer (ShopPanel's fill): every item reached by the level, every owned one.
bool OnOffer(const UnlockData& u, int level) { return u.level <= level || UnlockManager::Owns(u.id); }
}  // namespace

int ShopNews::Offered(int level) {
  int n = 0;
  for (const UnlockData& u : G::dc().gd.unlockDataList) n += OnOffer(u, level);
  return n;
}

int ShopNews::Unlockable(int level) {
  int n = 0;
  for (const UnlockData& u : G::dc().gd.unlockDataList) n += OnOffer(u, level) && !UnlockManager::Owns(u.id);
  return n;
}

bool ShopNews::HasNews(int level) {
  return Unlockable(level) > 0 && Offered(level) > engine::Prefs::GetInt(SEEN_KEY, 0);
}

void ShopNews::MarkSeen(int level) {
  engine::Prefs::SetInt(SEEN_KEY, Offered(level));
  engine::Prefs::Save();
}

}  // namespace game
