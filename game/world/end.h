#pragma once
// The finale of a level, on the level object's child "End" (whose child "CutPoint" is where the
// player stops). Once started it throws `waves` waves of `fruitsPerWave` fruit (15 × 13 unless the
// level says otherwise) up in front of the player,
// lowers gravity five seconds in, and six seconds after the last wave declares the level won.
// The phase stays Play throughout, so the arm keeps cutting.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"

namespace game {

class End : public engine::Component {
 public:
  static void Describe();
  int waves = 15;
  int fruitsPerWave = 13;

  engine::Ref<engine::GameObject> createPoint1;  // the two ends of the launch segment
  engine::Ref<engine::GameObject> createPoint2;
  std::vector<engine::TemplatePtr> fruits;  // fruit templates by resource path, without a Rigidbody

  // Called once, when the player has reached the cutting point.
  void StartCreateFruits();

  engine::Routine CreateFruits2();
  engine::Routine Down();

  int launched() const { return launched_; }
  // True from the moment the player reached the cutting point (StartCreateFruits ran).
  bool started() const { return started_; }

 private:
  void LaunchOne();
  // Pieces resting on the stage then meet the stage alone (see road_under_stage.h).
  void TrimRoadBelowStage();
  int forceUp_[4] = {900, 900, 900, 900};
  int lastForce_ = 0;
  int launched_ = 0;
  bool started_ = false;
};

// The index of the next fruit's launch strength, given the index used last: a draw equal to it is
// drawn again, at most ten times. The first draw that differs becomes the new last index; the tenth
// redraw is used as it comes, unchecked and not remembered.
int ChooseForceIndex(int& lastForce, const std::function<int()>& draw);

}  // namespace game
