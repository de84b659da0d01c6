#pragma once
// Whether the shop has something new for the player: an item on offer (its reach level passed,
// `level` being the stored level to play next) that is not owned yet and that the player has not
// seen offered in the shop. The play screen's shop button wears a badge while it does; opening
// the shop clears it. What was seen is stored under "shop_seen_offers" (int, default 0): how many
// items were on offer when the shop was last opened.
#include <string_view>

namespace game {

struct ShopNews {
  static constexpr std::string_view SEEN_KEY = "shop_seen_offers";
  // Items on offer at `level`, owned or not.
  static int Offered(int level);
  // Items on offer at `level` that are not owned: what the shop's unlock button can give.
  static int Unlockable(int level);
  // The badge: something unlockable, and more on offer than when the shop was last opened.
  static bool HasNews(int level);
  // The shop was opened at `level` (stored at once).
  static void MarkSeen(int level);
};

}  // namespace game
