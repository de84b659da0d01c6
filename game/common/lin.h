#pragma once
// Class-wide helpers shared by the game: dictionary look-up with a log line, sibling order,
// descendant listing, shuffling, Bezier curves and small vector maths.
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

struct Lin {
  // Looks `key` up. On a miss `value` becomes V{}, one log line names the key, and the result is
  // false: "配置表" + "ValueCollection" + "中找不到键值：" + key. "ValueCollection" is the name the
  // phone runtime gives the type of a map's value collection, and the line is kept byte-exact.
  template <class Map, class K, class V> static bool CheckDictionary(const Map& dict, const K& key, V& value);

  // The width of `message` on one line in `label`'s font and size, in canvas units: the sum of
  // the advances of its UTF-16 units (no kerning). A character beyond U+FFFF (two surrogate
  // halves, no character of the font) adds nothing.
  static int CalculateLengthOfText(const std::string& message, engine::Text& label);
  // Moves `obj` to min(index, last) among its siblings.
  static void SetChildOrder(engine::Transform& obj, int index);
  static float PointToAngle(engine::Vec2 p1, engine::Vec2 p2);
  // In front of the main camera and strictly inside its view (the edge counts as outside); false
  // without a main camera.
  static bool IsInViewport(const engine::Transform& target);
  static engine::Vec3 GetNormal(engine::Vec3 v1, engine::Vec3 v2) { return glm::cross(v1, v2); }
  // Pre-order listing of `obj`'s descendants (and `obj` first when containSelf). A list already
  // holding more than 1000 entries on entry takes nothing more: a guard against runaway trees, not
  // an exact cap.
  static void GetAllChild(std::vector<engine::Transform*>& list, engine::Transform& obj, bool containSelf);
  // Each position i in turn swaps with a position drawn from the whole array.
  template <class T> static void ShuffleCards(std::vector<T>& array);
  static engine::Vec3 Bezier(engine::Vec3 point0, engine::Vec3 point1, engine::Vec3 point2, float time);
  static engine::Vec3 Bezier(engine::Vec3 point0, engine::Vec3 point1, engine::Vec3 point2, engine::Vec3 point3,
                             float time);
};

namespace lin_detail {
template <class K> std::string KeyText(const K& key) {
  if constexpr (std::is_convertible_v<const K&, std::string>)
    return std::string(key);
  else
    return fmt::format("{}", key);
}
void LogMiss(const std::string& keyText);
}  // namespace lin_detail

template <class Map, class K, class V> bool Lin::CheckDictionary(const Map& dict, const K& key, V& value) {
  auto it = dict.find(key);
  if (it != dict.end()) {
    value = it->second;
    return true;
  }
  value = V{};
  lin_detail::LogMiss(lin_detail::KeyText(key));
  return false;
}

template <class T> void Lin::ShuffleCards(std::vector<T>& array) {
  const int n = static_cast<int>(array.size());
  for (int i = 0; i < n; ++i) {
    int j = engine::Random::Range(0, n);
    if (j != i) std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
  }
}

}  // namespace game
