/*
 * Stores the player's choice per item kind in the prefs and resolves it back to an item. KeyFor
 * gives the key, and its empty result makes Choose and Worn do nothing for other kinds.
 */
#include "game/shop/chosen_items.h"

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/shop/unlock_manager.h"

namespace game {

namespace {
constexpr int kNoChoice = 0;  // game_data ids start at 1

}  // namespace

std::string_view ChosenItems::KeyFor(std::string_view typeName) {
  if (typeName == UnlockManager::UNLOCK_TYPE_1) return BLADE_KEY;
  if (typeName == UnlockManager::UNLOCK_TYPE_2) return OUTFIT_KEY;
  return {};
}

void ChosenItems::Choose(const UnlockData& item) {
  const std::string_view key = KeyFor(item.typeName);
  if (key.empty()) return;
  engine::Prefs::SetInt(key, item.id);
  engine::Prefs::Save();
}

std::optional<UnlockData> ChosenItems::Worn(std::string_view typeName) {
  const std::string_view key = KeyFor(typeName);
  if (key.empty()) return std::nullopt;
  const GameData& gd = G::dc().gd;
  // A missing key also reads as kNoChoice, so a player who never chose gets the fallback without
  // an error line.
  const int stored = engine::Prefs::GetInt(key, kNoChoice);
  if (stored != kNoChoice) {
    auto it = gd.unlockDatasDict.find(stored);
    // The dictionary is keyed by id alone, so the kind is compared too: a blade's id under the
    // outfit key is refused.
    if (it == gd.unlockDatasDict.end() || it->second.typeName != typeName)
      engine::LogErrorF("ChosenItems: stored {} = {} is no {} item of game_data; wearing the first owned one", key,
                        stored, typeName);
    else if (!UnlockManager::Owns(stored))
      engine::LogErrorF("ChosenItems: stored {} = {} is not owned; wearing the first owned one", key, stored);
    else
      return it->second;
  }
  for (const UnlockData& u : gd.unlockDataList)
    if (u.typeName == typeName && UnlockManager::Owns(u.id)) return u;
  return std::nullopt;
}

}  // namespace game
