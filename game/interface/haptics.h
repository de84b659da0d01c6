#pragma once
// The haptic bridge: pulses of three strengths, honouring the "Haptics" setting (0: no pulse).
// The first pulse of a run looks the phone side up (logging "Haptics::InitVibratorAndroid!" once);
// the effects then go to the phone's view through android_view.h, whose stand-in off the phone
// gives them as pulses of the engine's haptics backend.
namespace game {

enum class HapticIntensity { Light = 0, Medium = 1, Heavy = 2 };

struct Haptics {
  // Strength from the magnitude: |intensity| / 0.33 truncated, at most 2 (0.32 light, 0.33 medium,
  // 0.66 heavy). The sign is ignored.
  static void Feedback(float intensity);
  static void Feedback(HapticIntensity hapticIntensity);
  // Performs the effect of level 0, 1 or 2 (any other level: heavy).
  static void SetVibratorAndroid(int intensityLevel);
  static void InitVibratorAndroid();

  // Run-wide state, in order: looked up yet, and the three phone effect constants (the phone's
  // LONG_PRESS, VIRTUAL_KEY and KEYBOARD_TAP, used for light, medium and heavy).
  static bool androidInited();
  static int HapticFeedbackLight();
  static int HapticFeedbackMedium();
  static int HapticFeedbackHeavy();
  // The effect constant of the last pulse performed (-1 before any).
  static int lastPerformed();
};

}  // namespace game
