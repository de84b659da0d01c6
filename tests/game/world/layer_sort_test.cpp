// Drawing orders of the effects' particle renderers, and the by-level cycle of templates and skies.
#include <gtest/gtest.h>

#include "game/flow/level_scene.h"
#include "game/world/effect_manager.h"

namespace {

using Groups = std::vector<std::vector<int>>;

// The outer list holds one entry per effect, the inner one the sorting orders of that effect's
// renderers in hierarchy order.
struct SortCase {
  const char* what;
  Groups before;
  Groups after;
};

TEST(EffectLayerSort, EachEffectKeepsItsLayeringAboveThoseBefore) {
  // In the first row 0 becomes 1, the two 5s become 2 and 3 in place, and the next effect goes on
  // with 1 as 4 and 2 as 5.
  const SortCase cases[] = {
      {"equal orders keep their hierarchy order", {{5, 0, 5}, {2, 1}}, {{2, 1, 3}, {5, 4}}},
      {"an effect without renderers takes no numbers", {{3}, {}, {0, 0}}, {{1}, {}, {2, 3}}},
      {"negative orders sort first", {{0, -2, 7, -2}}, {{3, 1, 4, 2}}},
      {"nothing to sort", {}, {}},
  };
  for (const SortCase& c : cases) EXPECT_EQ(game::RenumberSortingOrders(c.before), c.after) << c.what;
}

TEST(LevelCycle, TemplatesAndSkiesRepeatByLevelNumber) {
  // The index is level - 1 wrapped into 0 to n - 1, also below level 1: level 0 of 4 gives -1,
  // which wraps to 3.
  struct Case {
    int level, n, index;
  } cases[] = {{1, 4, 0}, {5, 4, 0}, {5, 3, 1}, {4, 4, 3}, {13, 10, 2}, {0, 4, 3}, {-2, 3, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(game::CycleIndex(c.level, c.n), c.index) << "level " << c.level << " of " << c.n;
}

}  // namespace
