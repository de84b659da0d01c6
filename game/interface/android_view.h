#pragma once
// What the haptic bridge needs from the phone: the view haptic-feedback constants of
// "android.view.HapticFeedbackConstants" and "performHapticFeedback" on the engine's player view.
// A phone build installs a backend that reaches them through the platform's Java bridge; until
// one is installed a stand-in answers with the platform's published constants and gives each
// effect as a pulse of the engine's haptics backend (engine/platform/haptics.h).
#include <memory>
#include <string_view>

namespace game {

class AndroidViewBackend {
 public:
  virtual ~AndroidViewBackend() = default;
  // A static integer field of a platform class ("LONG_PRESS" of
  // "android.view.HapticFeedbackConstants").
  virtual int ReadStaticInt(std::string_view className, std::string_view fieldName) = 0;
  // Looks the running activity's player view up; false when there is none (no effect then).
  virtual bool FindPlayerView() = 0;
  // "performHapticFeedback" on the player view with one of those constants; the phone's answer.
  virtual bool PerformHapticFeedback(int feedbackConstant) = 0;
};

// The installed backend (the stand-in until a phone build installs its own). Process-wide: the
// backend is a property of the build, not of a run.
AndroidViewBackend& CurrentAndroidView();
std::unique_ptr<AndroidViewBackend> SetAndroidViewBackend(std::unique_ptr<AndroidViewBackend> backend);

}  // namespace game
