#include "game/interface/android_view.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/haptics.h"

namespace game {

namespace {

// android.view.HapticFeedbackConstants as the platform publishes them.
constexpr int kLongPress = 0;
constexpr int kVirtualKey = 1;
constexpr int kKeyboardTap = 3;

// Off the phone: the effects become pulses of the engine's backend. The three strengths sit inside
// the engine's own thirds of 0 … 1, so a phone-side backend picks the same level back.
class StandInView final : public AndroidViewBackend {
 public:
  int ReadStaticInt(std::string_view className, std::string_view fieldName) override {
    if (className == "android.view.HapticFeedbackConstants") {
      if (fieldName == "LONG_PRESS") return kLongPress;
      if (fieldName == "VIRTUAL_KEY") return kVirtualKey;
      if (fieldName == "KEYBOARD_TAP") return kKeyboardTap;
    }
    engine::LogErrorF("android view stand-in: no static field {}.{}", std::string(className), std::string(fieldName));
    return 0;
  }
  bool FindPlayerView() override { return true; }
  bool PerformHapticFeedback(int feedbackConstant) override {
    switch (feedbackConstant) {
      case kLongPress: engine::HapticPulse(0.2f, 10); return true;
      case kVirtualKey: engine::HapticPulse(0.5f, 20); return true;
      case kKeyboardTap: engine::HapticPulse(1.0f, 35); return true;
      default: return false;
    }
  }
};

std::unique_ptr<AndroidViewBackend>& AndroidViewSlot() {
  static std::unique_ptr<AndroidViewBackend> backend;
  return backend;
}

}  // namespace

AndroidViewBackend& CurrentAndroidView() {
  if (!AndroidViewSlot()) AndroidViewSlot() = std::make_unique<StandInView>();
  return *AndroidViewSlot();
}

std::unique_ptr<AndroidViewBackend> SetAndroidViewBackend(std::unique_ptr<AndroidViewBackend> backend) {
  std::unique_ptr<AndroidViewBackend> previous = std::move(AndroidViewSlot());
  AndroidViewSlot() = std::move(backend);
  return previous;
}

}  // namespace game
