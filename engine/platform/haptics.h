#pragma once
// Haptic pulses. The game asks for a pulse of a strength (0 … 1) and a length; a backend makes it:
//   DesktopHaptics   SDL rumble on the first haptic device, or a log line where there is none;
//   RecordingHaptics keeps every pulse (tests);
//   PhoneHaptics     forwards to a function the phone port supplies (the system's haptic effect).
// One backend is current for the process; until one is installed pulses go to a DesktopHaptics.
// Process-wide on purpose, unlike run state: the backend is the platform's connection to the
// device, installed by the port once at start-up before any app exists, and outlives apps; a test
// that swaps it puts the previous one back.
// Pulses are main-thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  // `intensity` is in 0 … 1 and `milliseconds` in 1 … kMaxPulseMs when it comes through
  // HapticPulse; backends may rely on that.
  virtual void Pulse(float intensity, int milliseconds) = 0;
  virtual std::string Name() const = 0;
};

constexpr int kMaxPulseMs = 2000;

class RecordingHaptics final : public HapticsBackend {
 public:
  struct Record {
    float intensity = 0;
    int milliseconds = 0;
    bool operator==(const Record&) const = default;
  };
  void Pulse(float intensity, int milliseconds) override { pulses.push_back({intensity, milliseconds}); }
  std::string Name() const override { return "recording"; }
  std::vector<Record> pulses;
};

class DesktopHaptics final : public HapticsBackend {
 public:
  // Opens the first haptic device that can rumble; without one, every pulse is a log line.
  DesktopHaptics();
  ~DesktopHaptics() override;
  DesktopHaptics(const DesktopHaptics&) = delete;
  DesktopHaptics& operator=(const DesktopHaptics&) = delete;

  void Pulse(float intensity, int milliseconds) override;
  std::string Name() const override;
  bool hasDevice() const { return device_ != nullptr; }

 private:
  struct Device;
  std::unique_ptr<Device> device_;
};

class PhoneHaptics final : public HapticsBackend {
 public:
  // The phone port's effect, given the strength level 0 (light), 1 (medium) or 2 (heavy) that
  // LevelFor picks and the length. Until it is set, pulses are log lines.
  std::function<void(int level, int milliseconds)> perform;

  // 0 below 1/3, 1 below 2/3, 2 from there on.
  static int LevelFor(float intensity);
  void Pulse(float intensity, int milliseconds) override;
  std::string Name() const override { return "phone"; }
};

// The current backend (created on first use as a DesktopHaptics).
HapticsBackend& CurrentHaptics();
// Installs `backend` and returns the previous one (possibly empty); an empty argument goes back to
// a fresh DesktopHaptics on the next pulse.
std::unique_ptr<HapticsBackend> SetHapticsBackend(std::unique_ptr<HapticsBackend> backend);

// One pulse through the current backend. `intensity` is clamped to 0 … 1 (NaN counts as 0) and
// `milliseconds` to 1 … kMaxPulseMs.
void HapticPulse(float intensity, int milliseconds);

// Installs a RecordingHaptics for its lifetime and puts the previous backend back (tests).
class ScopedRecordingHaptics {
 public:
  ScopedRecordingHaptics();
  ~ScopedRecordingHaptics();
  ScopedRecordingHaptics(const ScopedRecordingHaptics&) = delete;
  ScopedRecordingHaptics& operator=(const ScopedRecordingHaptics&) = delete;
  const std::vector<RecordingHaptics::Record>& pulses() const { return recorder_->pulses; }

 private:
  RecordingHaptics* recorder_;  // owned by the current-backend slot while this lives
  std::unique_ptr<HapticsBackend> previous_;
};

}  // namespace engine
