/*
 * Clamps each pulse request and passes it to one process-wide backend, which rumbles a device,
 * calls a supplied function or writes a log line. The backend sits in a static slot, filled by an
 * explicit install or on first use. Installing hands the old backend to the caller, which is how
 * the scoped recorder can restore it.
 */
#include "engine/platform/haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

struct DesktopHaptics::Device {
  SDL_Haptic* haptic = nullptr;
  std::string name;
  // A Device is made only after the subsystem has started, so this quit pairs with that init; the
  // handle is closed first.
  ~Device() {
    if (haptic) SDL_HapticClose(haptic);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
};

DesktopHaptics::DesktopHaptics() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;  // no haptic support: log lines only
  auto device = std::make_unique<Device>();
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      device->haptic = h;
      const char* name = SDL_HapticName(i);
      device->name = name ? name : "haptic device";
      break;
    }
    SDL_HapticClose(h);
  }
  if (device->haptic) device_ = std::move(device);
  // Without a device `device` goes here and quits the subsystem again.
}

// Defined here because deleting the unique_ptr's target needs the complete Device type.
DesktopHaptics::~DesktopHaptics() = default;

void DesktopHaptics::Pulse(float intensity, int milliseconds) {
  // A failed play call falls through to the log line as well, even with a device open.
  if (device_ && SDL_HapticRumblePlay(device_->haptic, intensity, static_cast<Uint32>(milliseconds)) == 0) return;
  LogInfoF("haptics: pulse {:.2f} for {} ms (no haptic device)", intensity, milliseconds);
}

std::string DesktopHaptics::Name() const { return device_ ? "desktop rumble: " + device_->name : "desktop log"; }

int PhoneHaptics::LevelFor(float intensity) {
  if (intensity < 1.0f / 3.0f) return 0;
  if (intensity < 2.0f / 3.0f) return 1;
  return 2;
}

void PhoneHaptics::Pulse(float intensity, int milliseconds) {
  if (perform) {
    perform(LevelFor(intensity), milliseconds);
    return;
  }
  LogInfoF("haptics: pulse {:.2f} for {} ms (the phone port has not connected its haptic effect)", intensity,
           milliseconds);
}

namespace {
std::unique_ptr<HapticsBackend>& HapticsSlot() {
  static std::unique_ptr<HapticsBackend> slot;
  return slot;
}
}  // namespace

HapticsBackend& CurrentHaptics() {
  auto& slot = HapticsSlot();
  if (!slot) slot = std::make_unique<DesktopHaptics>();
  return *slot;
}

std::unique_ptr<HapticsBackend> SetHapticsBackend(std::unique_ptr<HapticsBackend> backend) {
  std::unique_ptr<HapticsBackend> previous = std::move(HapticsSlot());
  HapticsSlot() = std::move(backend);
  return previous;
}

void HapticPulse(float intensity, int milliseconds) {
  // std::clamp would let NaN through, since both of its comparisons are false for it.
  float i = std::isnan(intensity) ? 0.0f : std::clamp(intensity, 0.0f, 1.0f);
  int ms = std::clamp(milliseconds, 1, kMaxPulseMs);
  CurrentHaptics().Pulse(i, ms);
}

ScopedRecordingHaptics::ScopedRecordingHaptics() {
  auto recorder = std::make_unique<RecordingHaptics>();
  // Taken before the move empties `recorder`; the object keeps its address inside the slot.
  recorder_ = recorder.get();
  previous_ = SetHapticsBackend(std::move(recorder));
}

// The returned recorder is dropped and destroyed here, so nested scopes must end in reverse order.
ScopedRecordingHaptics::~ScopedRecordingHaptics() { SetHapticsBackend(std::move(previous_)); }

}  // namespace engine
