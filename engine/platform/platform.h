#pragma once
// The platform module's services (each in its own header): screen size and safe area (screen.h),
// haptic pulses (haptics.h), opening web addresses (url.h), recording and replaying input
// (input_record.h) and frame pacing for a window (frame_pacer.h). The SDL window and GL context
// live beside them (sdl_window.h, gl_context.h).
//
// InstallPlatform applies what the run settings ask of these services: a pretend unsafe strip at
// the top of the screen (--safe-area-top) and, for headless runs, a URL opener that only logs (a
// test or a server must never start a browser). Idempotent.
namespace engine {

class App;

struct PlatformSettings {
  int safeAreaTop = 0;    // pixels; 0: the whole screen is safe
  bool headless = false;  // no browser, no rumble device
};

void InstallPlatform(App& app, const PlatformSettings& settings = {});

}  // namespace engine
