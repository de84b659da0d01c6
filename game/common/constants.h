#pragma once
// The game's shared vocabulary: preference keys, tags, layers, scene names and message texts, and
// the class-wide helpers of G (the saved record G::dc(), number and time formatting).
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace engine {
class Transform;
}

namespace game {

class DataCenter;

struct G {
  static constexpr std::string_view AUDIO = "Audio";
  static constexpr std::string_view HAPTICS = "Haptics";
  static constexpr std::string_view MONEY = "Money";
  static constexpr std::string_view LEVEL = "Level";
  static constexpr std::string_view DATA_CENTER = "data_center";
  static constexpr float FLY_COINS_DURATION = 0.5f;
  static constexpr std::string_view FIRST_LOGIN_TIME = "first_login_time";
  static constexpr std::string_view LOGIN_TIME = "login_time";
  static constexpr std::string_view PLAYER = "Player";

  // The one saved record of the run, created empty on first use; filled by DataCenter::Load.
  static DataCenter& dc();

  // Money counters: 1001 → "1.0K", 1000001 → "1.0M", 1000000001 → "1.0B"; at most 1000 (and every
  // negative amount) as a plain integer. Always a decimal point, whatever the locale.
  static std::string FormatNum(int num);
  // Seconds as "MM:SS" (minutes not capped: 3600 → "60:00").
  static std::string FormatTime(int num);
  // True with the given probability (a uniform draw in 0 … 1 above 1 − probability).
  static bool Guess(float probability);
  // Destroys every child of `container` (at the end of the frame).
  static void CleanContentContainer(engine::Transform& container);
  // One log line: "name: [ a b ]" ("[ ]" for an empty, unnamed sequence).
  template <class Seq> static void DebugArray(const Seq& arr, std::string_view arrName);
};

struct Tag {
  static constexpr std::string_view OBSTACLE = "obstacle";
  static constexpr std::string_view GAIN = "gain";
  static constexpr std::string_view DEBUFF = "debuff";
  static constexpr std::string_view MONEY = "money";
  static constexpr std::string_view GAME_SETTLEMENT = "game_settlement";
};

struct Layer {
  static constexpr int EXHIBITION = 8;
  static constexpr int OBSTACLE = 9;
  static constexpr int CUT_OBJECT = 10;
  static constexpr int WALL = 11;
};

struct Scenes {
  static constexpr std::string_view PLAY_SCENE = "PlayScene";
  static constexpr std::string_view SHOP_SCENE = "ShopScene";
};

struct Messages {
  static constexpr std::string_view NO_ADS = "No ads now, try later :(";
  static constexpr std::string_view NO_MONEY = "Not enough money :(";
};

template <class Seq> void G::DebugArray(const Seq& arr, std::string_view arrName) {
  std::string line;
  if (!arrName.empty()) {
    line += arrName;
    line += ": ";
  }
  line += "[ ";
  for (const auto& e : arr) line += fmt::format("{} ", e);
  line += "]";
  engine::LogInfo(line);
}

}  // namespace game
