#pragma once
// The blade and the outfit the runner wears. The shop stores the player's choice as the item's id
// under "chosen_blade" / "chosen_outfit", next to the "unlock_<id>" entries; the play scene reads
// it back at every load. A stored choice that is not owned (or no longer in game_data) falls back
// to the first owned item of its kind in unlock order, with a log line, and is left in the store
// untouched: a broken game_data fixed later gives the player's choice back.
#include <optional>
#include <string_view>

#include "game/common/game_data.h"

namespace game {

struct ChosenItems {
  static constexpr std::string_view BLADE_KEY = "chosen_blade";
  static constexpr std::string_view OUTFIT_KEY = "chosen_outfit";

  // The key of an item kind ("type1" blades, "type2" outfits); empty for any other kind.
  static std::string_view KeyFor(std::string_view typeName);
  // Stores `item` as the worn item of its kind and flushes the store (a choice is one tap, and
  // must survive the game being killed right after it). Items of other kinds are ignored.
  static void Choose(const UnlockData& item);
  // What the runner wears of a kind: the stored choice when it is owned, else the first owned item
  // of the kind in unlock order; none when the kind has no owned item. Needs the ownership map
  // (UnlockManager::InitUnlockInformation, run by every load of the saved record).
  static std::optional<UnlockData> Worn(std::string_view typeName);
};

}  // namespace game
