#include "game/shop/unlock_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/prefs.h"
#include "engine/core/run_state.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/common/play_session.h"

namespace game {

namespace {
struct UnlockState {
  bool isInit = false;
  InsertionMap<int, bool> unlockDataDict;
};

const GameData& Config() { return G::dc().gd; }

// The record of `id`, or null with a log line naming the id.
const UnlockData* Record(int id) {
  auto it = Config().unlockDatasDict.find(id);
  if (it == Config().unlockDatasDict.end()) {
    engine::LogErrorF("UnlockManager: no unlockable item with id {} in game_data", id);
    return nullptr;
  }
  return &it->second;
}

// Blades ("type1") and outfits ("type2"); empty for any other kind.
std::string KindName(const UnlockData& u) {
  if (u.typeName == UnlockManager::UNLOCK_TYPE_1) return "Blade";
  if (u.typeName == UnlockManager::UNLOCK_TYPE_2) return "Outfit";
  return {};
}
}  // namespace

bool& UnlockManager::isInit() { return engine::RunState<UnlockState>().isInit; }
InsertionMap<int, bool>& UnlockManager::unlockDataDict() {
  InitUnlockInformation();
  return engine::RunState<UnlockState>().unlockDataDict;
}

bool UnlockManager::HasItem(int id) { return Config().unlockDatasDict.contains(id); }

bool UnlockManager::Owns(int id) {
  const auto& owned = unlockDataDict();
  auto it = owned.find(id);
  return it != owned.end() && it->second;
}

void UnlockManager::InitUnlockInformation() {
  // Not before the configuration is read: a map built from nothing would stay empty all run.
  if (isInit() || !G::dc().loaded()) return;
  isInit() = true;
  auto& owned = engine::RunState<UnlockState>().unlockDataDict;
  for (const auto& [id, record] : Config().unlockDatasDict)
    owned[id] = record.order == 0 || engine::Prefs::GetString(UnlockKey(id), "false") == "true";
}

void UnlockManager::SetUnlockData(int id) {
  unlockDataDict()[id] = true;
  engine::Prefs::SetString(UnlockKey(id), "true");
}

void UnlockManager::PrintUnlockData() {
  const std::string stars(57, '*');
  engine::LogInfo(stars);
  for (const auto& [id, owned] : unlockDataDict()) engine::LogInfo(std::to_string(id) + (owned ? "_True" : "_False"));
  engine::LogInfo(stars);
}

bool UnlockManager::IsAllUnlock(int level) {
  const auto& list = Config().unlockDataList;
  return list.empty() || level >= list.back().level;
}

std::optional<UnlockData> UnlockManager::GetUnlockDataFromLevel(int level) {
  for (const UnlockData& u : Config().unlockDataList)
    if (u.level > level) return u;
  return std::nullopt;
}

std::optional<std::array<float, 2>> UnlockManager::GetCurLevelUnlockProgress(int level) {
  std::array<float, 2> progress{0.0f, 1.01f};
  const auto& list = Config().unlockDataList;
  if (list.empty()) return progress;
  size_t target = 0;
  while (target < list.size() && list[target].level <= level) ++target;
  if (target == list.size()) {
    engine::LogInfo("没获取倒解锁进度");
    return std::nullopt;
  }
  const float n = static_cast<float>(list[target].needLevel);
  // Without an item before the target (no item owned from the start), count from level 1, as if
  // the previous item were one owned from the start.
  const int previousLevel = target == 0 ? 0 : list[target - 1].level;
  if (previousLevel != 0) {
    progress[0] = static_cast<float>(level - previousLevel) / n;
    progress[1] = static_cast<float>(level - previousLevel + 1) / n;
  } else {
    progress[0] = static_cast<float>(level - 1) / n;
    progress[1] = static_cast<float>(level) / n;
  }
  return progress;
}

std::string UnlockManager::GetUnlockDataIconName(int id) {
  const UnlockData* u = Record(id);
  if (!u || KindName(*u).empty()) return {};
  return fmt::format("/{}_{}", KindName(*u), u->typeId);
}

std::string UnlockManager::GetReadyUnlockModelName(int id) {
  const UnlockData* u = Record(id);
  if (!u || KindName(*u).empty()) return {};
  return KindName(*u) + "_" + std::to_string(u->typeId);
}

std::string UnlockManager::GetReadyUnlockDataName(int id) {
  const UnlockData* u = Record(id);
  if (!u || KindName(*u).empty()) return {};
  return KindName(*u) + " " + std::to_string(u->typeId);
}

std::string UnlockManager::GetReadyUnlockDataIconName() {
  // Without a game manager (the shop scene) the stored level stands in: asking the singleton for
  // one would make a game manager there, which would start a level in the shop.
  const std::optional<int> running = Session().RunningLevel();
  const int level = running ? *running : std::max(1, engine::Prefs::GetInt(G::LEVEL, 1));
  std::optional<UnlockData> next = GetUnlockDataFromLevel(level);
  if (!next) return {};  // past the last item: nothing left to show
  if (KindName(*next).empty()) return {};
  return fmt::format("/{}_{}", KindName(*next), next->typeId);
}

}  // namespace game
