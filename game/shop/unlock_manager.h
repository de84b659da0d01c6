#pragma once
// Which unlockable items the player owns, and how far the player's level has come towards the next
// one. Works on the unlockable records of the loaded configuration (G::dc().gd). The ownership map
// is built once per run, on first use after the first load of the saved record; later loads do not
// refresh it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "game/common/game_data.h"
#include "game/common/insertion_map.h"

namespace game {

struct UnlockManager {
  static constexpr std::string_view UNLOCK_TYPE_1 = "type1";
  static constexpr std::string_view UNLOCK_TYPE_2 = "type2";
  static constexpr std::string_view UNLOCK_ = "unlock_";

  // Run-wide state: whether the map is built, and id → owned (configuration order; built on first
  // use).
  static bool& isInit();
  static InsertionMap<int, bool>& unlockDataDict();

  // Builds the map once per run, once the configuration is loaded: an item is owned when its order
  // is 0, or its preference "unlock_<id>" is exactly "true".
  static void InitUnlockInformation();
  // Marks an item owned in the map and in the store (not flushed: the next save of the record does).
  static void SetUnlockData(int id);
  // Diagnostics: a line of 57 asterisks, "id_True" / "id_False" per entry, the asterisks again.
  static void PrintUnlockData();
  // True when `level` has reached the last item's level (true for an empty list).
  static bool IsAllUnlock(int level);
  // The first item of the unlock order whose level is above `level`; none past the last one.
  static std::optional<UnlockData> GetUnlockDataFromLevel(int level);
  // (before, after): the way to the next item before and after completing `level`; 1 or more
  // means reached. (0, 1.01) for an empty list; none past the last item (with the log line
  // "没获取倒解锁进度"). When the next item is the first of the list, it counts from level 1.
  static std::optional<std::array<float, 2>> GetCurLevelUnlockProgress(int level);

  // Names by the item's kind: "type1" items are blades, "type2" runner outfits; any other kind and
  // an unknown id give an empty name (an unknown id also logs a line).
  static std::string GetUnlockDataIconName(int id);    // "/Blade_3": "Sprite" + name is the sprite path
  static std::string GetReadyUnlockModelName(int id);  // "Blade_3": under "Model/"
  static std::string GetReadyUnlockDataIconName();     // the icon of the next item for the current level
  static std::string GetReadyUnlockDataName(int id);   // "Blade 3", for display
  // The empty value of T whatever the record (kept for its callers' shape).
  template <class T> static T GetUnlockData(int id);

  static std::string UnlockKey(int id) { return std::string(UNLOCK_) + std::to_string(id); }
  // Whether the loaded configuration has an unlockable item `id`.
  static bool HasItem(int id);
  // Whether the player owns item `id` (unlocked and saved); false for an id the map never held.
  static bool Owns(int id);
};

template <class T> T UnlockManager::GetUnlockData(int id) {
  if (!HasItem(id)) engine::LogErrorF("UnlockManager: no unlockable item with id {} in game_data", id);
  return T{};
}

}  // namespace game
