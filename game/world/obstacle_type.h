#pragma once
// The kinds of obstacle, in one table: the kind's name (as templates write it), the pooled cut
// effect it shows and how hard its pieces are thrown. Kinds differ only in these; none pays, grows
// the arm or ends the run. A new kind is one enumerator and one row here, plus the templates that
// use it (tools/make_world.py).
#include <array>
#include <cstdint>
#include <string_view>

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

// The pools of EffectManager a cut draws its effect from.
enum class CutEffect { Knife, Cockroach, Cucumber, Cash, MuskHead };

// Uniform integer ranges, both printed ends included, drawn at each cut.
struct CutStrength {
  int forwardMin = 350;
  int forwardMax = 399;
  int upMin = 300;
  int upMax = 319;
};

struct ObstacleKind {
  ObstacleType type;
  std::string_view name;
  CutEffect effect;
  CutStrength strength;
};

// By value: row i is the kind of value i.
inline constexpr std::array<ObstacleKind, 10> kObstacleKinds = {{
    {ObstacleType::Null, "Null", CutEffect::Knife, {400, 419, 350, 369}},
    {ObstacleType::Enemy, "Enemy", CutEffect::Knife, {350, 399, 200, 229}},
    {ObstacleType::Match, "Match", CutEffect::Knife, {350, 399, 300, 349}},
    {ObstacleType::Bomb, "Bomb", CutEffect::Knife, {}},
    {ObstacleType::Spider, "Spider", CutEffect::Cockroach, {}},
    {ObstacleType::Cockroach, "Cockroach", CutEffect::Cockroach, {}},
    {ObstacleType::Fruits, "Fruits", CutEffect::Cucumber, {}},
    {ObstacleType::Money, "Money", CutEffect::Cash, {}},
    {ObstacleType::Cash, "Cash", CutEffect::Cash, {350, 399, 250, 279}},
    {ObstacleType::Musk, "Musk", CutEffect::MuskHead, {400, 449, 250, 299}},
}};

constexpr bool KindsInValueOrder() {
  for (size_t i = 0; i < kObstacleKinds.size(); ++i)
    if (static_cast<size_t>(kObstacleKinds[i].type) != i) return false;
  return true;
}
static_assert(KindsInValueOrder(), "row i of kObstacleKinds must be the kind of value i");

// The row of `type`; a value outside the table (a damaged template) gets the knife effect and the
// default strengths.
constexpr ObstacleKind KindOf(ObstacleType type) {
  const auto i = static_cast<size_t>(type);
  return i < kObstacleKinds.size() ? kObstacleKinds[i] : ObstacleKind{type, "", CutEffect::Knife, {}};
}
constexpr CutStrength StrengthOf(ObstacleType type) { return KindOf(type).strength; }

}  // namespace game
