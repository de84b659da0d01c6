#include "game/interface/haptics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/run_state.h"
#include "game/common/constants.h"
#include "game/interface/android_view.h"

namespace game {

namespace {
struct HapticsState {
  bool androidInited = false;
  int light = 0;
  int medium = 0;
  int heavy = 0;
  bool hasView = false;
  int lastPerformed = -1;
};
HapticsState& RunHaptics() { return engine::RunState<HapticsState>(); }
}  // namespace

bool Haptics::androidInited() { return RunHaptics().androidInited; }
int Haptics::HapticFeedbackLight() { return RunHaptics().light; }
int Haptics::HapticFeedbackMedium() { return RunHaptics().medium; }
int Haptics::HapticFeedbackHeavy() { return RunHaptics().heavy; }
int Haptics::lastPerformed() { return RunHaptics().lastPerformed; }

void Haptics::Feedback(float intensity) {
  // Clamped before the cast so that a huge (or infinite) intensity cannot overflow it; NaN gives 0.
  float steps = std::fabs(intensity) / 0.33f;
  int level = std::isnan(steps) ? 0 : static_cast<int>(std::min(2.0f, steps));
  Feedback(static_cast<HapticIntensity>(level));
}

void Haptics::Feedback(HapticIntensity hapticIntensity) {
  if (engine::Prefs::GetInt(G::HAPTICS, 1) == 0) return;
  SetVibratorAndroid(static_cast<int>(hapticIntensity));
}

void Haptics::SetVibratorAndroid(int intensityLevel) {
  if (!RunHaptics().androidInited) InitVibratorAndroid();
  HapticsState& s = RunHaptics();
  const int constant = intensityLevel == 0 ? s.light : intensityLevel == 1 ? s.medium : s.heavy;
  s.lastPerformed = constant;
  if (s.hasView) (void)CurrentAndroidView().PerformHapticFeedback(constant);
}

void Haptics::InitVibratorAndroid() {
  HapticsState& s = RunHaptics();
  // Set first, so a look-up that fails is not retried at every pulse.
  s.androidInited = true;
  AndroidViewBackend& view = CurrentAndroidView();
  // Light is the long press and heavy the keyboard tap, in this order.
  s.light = view.ReadStaticInt("android.view.HapticFeedbackConstants", "LONG_PRESS");
  s.medium = view.ReadStaticInt("android.view.HapticFeedbackConstants", "VIRTUAL_KEY");
  s.heavy = view.ReadStaticInt("android.view.HapticFeedbackConstants", "KEYBOARD_TAP");
  s.hasView = view.FindPlayerView();
  engine::LogInfo("Haptics::InitVibratorAndroid!");
}

}  // namespace game
