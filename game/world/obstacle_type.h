#pragma once
// The kind of an obstacle. Kinds differ only in the cut effect they show and in how hard their
// pieces are thrown; none pays, grows the arm or ends the run.
#include <cstdint>

namespace game {

enum class ObstacleType : int32_t {
  Null = 0,
  Enemy = 1,
  Match = 2,
  Bomb = 3,
  Spider = 4,
  Cockroach = 5,
  Fruits = 6,
  Money = 7,
  Cash = 8,
  Musk = 9,
};

// Uniform integer ranges, both printed ends included, drawn at each cut.
struct CutStrength {
  int forwardMin = 350;
  int forwardMax = 399;
  int upMin = 300;
  int upMax = 319;
};

// The strengths of a kind; any value outside the ten kinds gets the default (that of Bomb).
CutStrength StrengthOf(ObstacleType type);

}  // namespace game
