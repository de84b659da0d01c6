#include "game/common/data_center.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/common/constants.h"
#include "game/common/data_manager.h"

namespace game {

bool DataCenter::Load() {
  gd = DataManager::GetInstance().ReadObject<GameData>("game_data");
  bool usable = DataManager::GetInstance().lastError().empty();
  // Init on the record in place: the unlock service reads it back through G::dc().gd.
  gd.Init();
  loaded_ = true;
  if (usable) {
    if (std::string problem = gd.Problem(); !problem.empty()) {
      engine::LogError(problem);
      usable = false;
    }
  }
  ReadStoredItems();
  return usable;
}

void DataCenter::ReadStoredItems() {
  std::string text = engine::Prefs::GetString(G::DATA_CENTER, "");
  if (text.empty()) return;  // first run: the in-memory items stay as they are
  std::string error;
  auto dict = TransformDictionary::FromJson(text, error);
  if (!dict) {
    // Keep the unreadable text where nothing overwrites it, then start from no items. The flush
    // makes the set-aside durable before anything new is saved over "data_center".
    std::string key = std::string(G::DATA_CENTER) + ".damaged";
    for (int n = 2; engine::Prefs::HasKey(key); ++n)
      key = std::string(G::DATA_CENTER) + ".damaged." + std::to_string(n);
    engine::Prefs::SetString(key, text);
    engine::Prefs::DeleteKey(G::DATA_CENTER);
    engine::Prefs::Save();
    damagedKey_ = key;
    items.clear();
    engine::LogErrorF("data_center: the stored record cannot be read ({}); kept under \"{}\", money starts at 0", error,
                      key);
    return;
  }
  std::string problem;
  items = dict->ToDictionary(&problem);
  if (!problem.empty()) engine::LogErrorF("data_center: the stored lists do not pair up: {}", problem);
}

void DataCenter::Save() {
  engine::Prefs::SetString(G::DATA_CENTER, TransformDictionary(items).ToJson());
  engine::Prefs::Save();
}

int DataCenter::GetItemAmount(const std::string& itemKey) const {
  auto it = items.find(itemKey);
  return it == items.end() ? 0 : it->second;
}

bool DataCenter::HasEnoughItems(const std::string& itemKey, int targetAmount) const {
  return GetItemAmount(itemKey) >= targetAmount;
}

void DataCenter::AddItem(const std::string& itemKey, int amount) {
  long long sum = static_cast<long long>(GetItemAmount(itemKey)) + amount;
  if (sum > std::numeric_limits<int>::max()) sum = std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) sum = std::numeric_limits<int>::min();
  items[itemKey] = static_cast<int>(sum);
}

bool DataCenter::UseItem(const std::string& itemKey, int amount) {
  int held = GetItemAmount(itemKey);
  if (held < amount) return false;
  // held ≥ amount, so only a negative amount can push the result past the top.
  long long rest = static_cast<long long>(held) - amount;
  items[itemKey] = rest > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(rest);
  return true;
}

int DataCenter::GetMoney() const { return GetItemAmount(std::string(G::MONEY)); }
bool DataCenter::HasEnoughMoney(int amount) const { return HasEnoughItems(std::string(G::MONEY), amount); }
void DataCenter::AddMoney(int amount) { AddItem(std::string(G::MONEY), amount); }
void DataCenter::UseMoney(int amount) { (void)UseItem(std::string(G::MONEY), amount); }

}  // namespace game
