#include "game/interface/haptics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/platform/haptics.h"
#include "game/flow/constants.h"
#include "game/flow/run_state.h"

namespace game {

namespace {
struct HapticsState {
  bool androidInited = false;
  int light = 0;
  int medium = 0;
  int heavy = 0;
  int lastPerformed = -1;
};
HapticsState& State() { return RunLocal<HapticsState>(); }

// The phone's view haptic-feedback constants (android.view.HapticFeedbackConstants).
constexpr int kLongPress = 0;
constexpr int kVirtualKey = 1;
constexpr int kKeyboardTap = 3;

// What the engine backend is asked for, per level: a strength inside the level's third of 0 … 1
// (so the phone backend picks the same level back) and a short system-effect length.
struct Pulse {
  float strength;
  int milliseconds;
};
constexpr Pulse kPulses[3] = {{0.2f, 10}, {0.5f, 20}, {1.0f, 35}};
}  // namespace

bool& Haptics::androidInited() { return State().androidInited; }
int Haptics::HapticFeedbackLight() { return State().light; }
int Haptics::HapticFeedbackMedium() { return State().medium; }
int Haptics::HapticFeedbackHeavy() { return State().heavy; }
int Haptics::lastPerformed() { return State().lastPerformed; }

void Haptics::Feedback(float intensity) {
  // Clamped before the cast so that huge intensities cannot overflow it.
  int level = static_cast<int>(std::min(2.0f, std::fabs(intensity) / 0.33f));
  Feedback(static_cast<HapticIntensity>(level));
}

void Haptics::Feedback(HapticIntensity hapticIntensity) {
  if (engine::Prefs::GetInt(G::HAPTICS, 1) == 0) return;
  SetVibratorAndroid(static_cast<int>(hapticIntensity));
}

void Haptics::SetVibratorAndroid(int intensityLevel) {
  if (!State().androidInited) InitVibratorAndroid();
  HapticsState& s = State();
  int constant = intensityLevel == 0 ? s.light : intensityLevel == 1 ? s.medium : s.heavy;
  s.lastPerformed = constant;
  const Pulse& p = kPulses[intensityLevel == 0 ? 0 : intensityLevel == 1 ? 1 : 2];
  engine::HapticPulse(p.strength, p.milliseconds);
}

void Haptics::InitVibratorAndroid() {
  HapticsState& s = State();
  s.androidInited = true;
  s.light = kLongPress;
  s.medium = kVirtualKey;
  s.heavy = kKeyboardTap;
  engine::LogInfo("Haptics::InitVibratorAndroid!");
}

}  // namespace game
