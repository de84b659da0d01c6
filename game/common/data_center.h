#pragma once
// The saved record of the player's items (the money is the item "Money"), stored in the
// preference store under "data_center" as {"keys":[…],"values":[…]}, and the configuration read
// by the last Load. One per run: G::dc().
//
// Preference entries of the game, their kinds and defaults:
//   "Level" int 1 · "data_center" text "" · "topUi" int 1 (play screen) · "Audio" int 1 ·
//   "Haptics" int 1 · "unlock_<id>" text "false" ("true" when owned) · "first_login_time" and
//   "login_time" texts (time stamps, see time_stamp.h).
#include <string>

#include "game/common/game_data.h"
#include "game/common/transform_dictionary.h"

namespace game {

class DataCenter {
 public:
  GameData gd;
  ItemMap items;

  // Reads the configuration (and builds its tables), then the stored items. Returns false when the
  // configuration is unusable (already logged, naming game_data and the field). A stored text that
  // cannot be read is kept aside under "data_center.damaged" (".2", ".3" … when taken), reported,
  // and the items start empty; lists that do not pair up are read as far as they pair.
  bool Load();
  // Writes the items under "data_center" and flushes the store.
  void Save();

  int GetItemAmount(const std::string& itemKey) const;
  bool HasEnoughItems(const std::string& itemKey, int targetAmount) const;
  // Adds to the held amount (0 when absent); the sum stops at the 32-bit bounds instead of wrapping.
  void AddItem(const std::string& itemKey, int amount);
  // False and no change when the held amount is below `amount`.
  bool UseItem(const std::string& itemKey, int amount);
  int GetMoney() const;
  bool HasEnoughMoney(int amount) const;
  void AddMoney(int amount);
  void UseMoney(int amount);

  // Whether a Load has run in this run (the configuration above is then the one read).
  bool loaded() const { return loaded_; }

  // The preference key a damaged stored record was last kept under (empty when none this run).
  const std::string& damagedKey() const { return damagedKey_; }

 private:
  void ReadStoredItems();
  std::string damagedKey_;
  bool loaded_ = false;
};

}  // namespace game
