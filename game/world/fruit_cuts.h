#pragma once
// What a sliced finale fruit does beyond breaking: it counts towards the report's "fruitsCut" and
// sprays juice of its own colour. Installed with each app: it listens to that app's demolitions.
//
// A wave of thirteen fruit is cut within a few frames and a finale cuts some two hundred in under
// two seconds, so juice sprays overlap by the dozen; past a few at once another full spray adds
// pixels to shade, not juiciness. Each spray is thinned by how many others are still in the air.
namespace game {

void InstallFruitCuts();

// Seconds a juice spray is counted as in the air (its longest-lived particle).
inline constexpr double kJuiceAirSeconds = 0.85;

// The share (0 … 1] of its authored particles a new spray emits when `othersInAir` sprays are
// still in the air: all of them for the first few, then fewer, never under a half.
float JuiceShare(int othersInAir);

// `count` authored particles of a burst at `share`, rounded, at least one when any were authored.
int JuiceCount(int count, float share);

}  // namespace game
