#pragma once
// The reader of JSON text resources into plain records: DataManager::GetInstance().ReadObject<T>.
// A resource that is missing, not JSON, or has a member of the wrong kind gives T's defaults, one
// error line naming the resource and the member ("game_data: levels[3].mapId: expected an integer,
// got \"7\""), and `lastError()` set; members it does not know are ignored.
#include <string>
#include <string_view>

namespace game {

struct GameData;

class DataManager {
 public:
  static DataManager& GetInstance();

  // Implemented for GameData.
  template <class T> T ReadObject(std::string_view filename);

  // What went wrong in the last ReadObject; empty after a clean read.
  const std::string& lastError() const { return lastError_; }

 private:
  std::string lastError_;
};

template <> GameData DataManager::ReadObject<GameData>(std::string_view filename);

}  // namespace game
