#include "game/common/game_data.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace game {

void GameData::Init() {
  for (const LevelData& l : levels) levelDict[l.id] = l;

  // The document position of the entry each id resolves to (the later duplicate).
  std::map<int, size_t> winner;
  for (size_t i = 0; i < unlockDatas.size(); ++i) {
    unlockDatasDict[unlockDatas[i].id] = unlockDatas[i];
    winner[unlockDatas[i].id] = i;
  }

  for (int v : adsConfig.retryAdSeq) maxRetryAdSeqId = std::max(maxRetryAdSeqId, v);

  // Entries already in the list (a document that carried one) are appended to, not replaced; they
  // are separate records from the document's items, marked with no document position.
  constexpr size_t kNotFromDocument = static_cast<size_t>(-1);
  struct Entry {
    UnlockData data;
    size_t doc;
  };
  std::vector<Entry> sorted;
  for (const UnlockData& u : unlockDataList) sorted.push_back({u, kNotFromDocument});
  for (size_t i = 0; i < unlockDatas.size(); ++i) sorted.push_back({unlockDatas[i], i});
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
    return a.data.order != b.data.order ? a.data.order < b.data.order : a.data.id < b.data.id;
  });

  // Reach levels: 1 plus the needLevel of this item and every earlier reachable one. The level is
  // set on the record the id resolves to; every copy of that record (dictionary, document list,
  // sorted list) shows it.
  int a = 1;
  std::map<int, int> reached;
  for (const Entry& e : sorted) {
    if (e.data.order <= 0) continue;
    a += e.data.needLevel;
    if (!unlockDatasDict.contains(e.data.id)) {
      engine::LogErrorF("game_data: unlockDataList holds id {} that \"unlockDatas\" does not; its level is not set",
                        e.data.id);
      continue;
    }
    reached[e.data.id] = a;
  }
  for (const auto& [id, level] : reached) {
    unlockDatasDict[id].level = level;
    unlockDatas[winner[id]].level = level;
  }
  unlockDataList.clear();
  for (Entry& e : sorted) {
    if (e.doc != kNotFromDocument && winner[e.data.id] == e.doc && reached.count(e.data.id))
      e.data.level = reached[e.data.id];
    unlockDataList.push_back(e.data);
  }
}

LevelData GameData::GetLevelData(int curLevel, bool /*isRange*/) const {
  if (curLevel >= 1 && curLevel <= static_cast<int>(levels.size())) return levels[static_cast<size_t>(curLevel - 1)];
  return FakeLevelData(curLevel);
}

LevelData GameData::FakeLevelData(int /*curLevel*/) { return LevelData{}; }

std::string GameData::Problem() const {
  if (levels.empty()) return "game_data: \"levels\" holds no level; the game needs at least one";
  const std::vector<int>& m = userControl.money;
  if (m.size() < 2)
    return fmt::format(
        "game_data: \"userControl.money\" needs two numbers (the lowest reward and the bound above the highest), "
        "it has {}",
        m.size());
  if (m[1] < m[0])
    return fmt::format("game_data: \"userControl.money\" has its upper bound {} below its lower bound {}", m[1], m[0]);
  return {};
}

}  // namespace game
