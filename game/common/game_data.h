#pragma once
// The game configuration: the JSON text resource "game_data" read into these records (members by
// the field names below; a number left out reads as 0), plus the tables Init() derives from it.
// Replaced as a whole on every load of the saved record; never written back.
#include <string>
#include <vector>

#include "game/common/insertion_map.h"

namespace game {

struct LevelData {
  int id = 0;     // the level number this entry serves
  int mapId = 0;  // the level template "Level/Level_" + mapId
  int showAd = 0;
};

struct AdsConfig {
  int masterSwitch = 0;
  std::vector<int> retryAdSeq;
  int retryAdPeriod = 0;
  int noNextLevelAdsDays = 0;
  int nextLevelSafeDuration = 0;
};

struct UserControl {
  std::vector<int> money;  // [lowest reward, bound above the highest]
};

struct UnlockData {
  int id = 0;
  std::string typeName;  // "type1" (blades) or "type2" (outfits)
  int typeId = 0;
  int order = 0;      // place in the unlock sequence; 0 or below: owned from the start
  int needLevel = 0;  // levels to complete after the previous item
  int ad = 0;
  int level = 0;  // the player level that reaches the item (derived for order > 0)
};

struct GameData {
  std::vector<LevelData> levels;
  AdsConfig adsConfig;
  InsertionMap<int, LevelData> levelDict;  // derived: by id, the later duplicate wins
  std::vector<UnlockData> unlockDatas;
  InsertionMap<int, UnlockData> unlockDatasDict;  // derived: by id, configuration order
  std::vector<UnlockData> unlockDataList;         // derived: sorted by order, then id
  int maxRetryAdSeqId = 0;                        // derived: largest retryAdSeq value, at least 0
  UserControl userControl;

  // Builds the derived tables.
  void Init();
  // The entry at position curLevel − 1, or a blank entry past the end (isRange has no effect).
  LevelData GetLevelData(int curLevel, bool isRange) const;
  static LevelData FakeLevelData(int curLevel);

  // What makes this configuration unplayable (no level; a reward range without two numbers or with
  // its upper bound below the lower), naming game_data and the field; empty when it is usable.
  std::string Problem() const;
};

}  // namespace game
