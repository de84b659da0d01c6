#pragma once
// What the player did in the level being played, for the screens that show it back: obstacles
// cut of those placed, fruit cut of those thrown, and the run of quick cuts in the finale. The
// play world counts into it as things happen; the finale's counter and the victory view read it.
// It is state of the running app, begun afresh for every level.
//
// The grade is what the victory view shows of a level: one to three stars. It never changes what
// is paid (the reward is the configured draw whatever the grade).
namespace game {

struct LevelTally {
  int obstaclesTotal = 0;
  int obstaclesCut = 0;
  int fruitsLaunched = 0;
  int fruitsCut = 0;
  int gains = 0;        // gains collected
  int lastGain = 0;     // the amount of the latest one
  bool finale = false;  // fruit is being thrown
  // The finale's combo: cuts each within kComboSeconds of the one before.
  int combo = 0;
  int bestCombo = 0;
  double lastCutAt = -1e9;  // game time of the latest fruit cut
};

inline constexpr double kComboSeconds = 0.2;

// The running level's tally.
LevelTally& Tally();
// Starts the tally of a new level (everything zero).
void BeginTally();
// A fruit was cut at game time `now`: counts it and carries the combo on or starts a new one.
void CountFruitCut(double now);

// Stars for a level: 1 for reaching the end, 2 when the level's mark (fruit share weighted 0.6,
// obstacle share 0.4) reaches kTwoStars, 3 from kThreeStars. No fruit thrown counts as none cut;
// no obstacle placed counts as all cut.
inline constexpr float kTwoStars = 0.5f;
inline constexpr float kThreeStars = 0.8f;
float LevelMark(const LevelTally& t);
int LevelStars(const LevelTally& t);

}  // namespace game
