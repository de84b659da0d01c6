#pragma once
// How the level went, on the victory view: fruit cut out of those thrown and obstacles cut out of
// those placed, as numbers, and the level's grade as one to three stars that pop in one after the
// other (LevelStars of the level's tally). The grade is shown only; the reward is the configured
// draw whatever it says.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct LevelTally;

class LevelGrade : public engine::Component {
 public:
  static void Describe();
  static constexpr float kStarGap = 0.22f;  // seconds between two stars' pops
  static constexpr float kStarPop = 0.25f;  // one star's pop
  engine::Ref<engine::Image> star1, star2, star3;
  engine::Ref<engine::Text> fruitText;     // "120/195"
  engine::Ref<engine::Text> obstacleText;  // "18/18"
  engine::Color onColor{1, 0.82f, 0.2f, 1};
  engine::Color offColor{0.25f, 0.22f, 0.3f, 0.55f};

  // Writes the numbers and the stars for the tally and starts the stars' pops.
  void Show(const LevelTally& tally);
  int stars() const { return stars_; }

  void Update() override;

  static std::string Count(int cut, int of);

 private:
  std::array<engine::Image*, 3> Stars() const;
  int stars_ = 0;
  float age_ = 1e9f;
};

}  // namespace game
