#pragma once
// The platform module's services (each in its own header): screen size and safe area (screen.h),
// haptic pulses (haptics.h), opening web addresses (url.h), recording and replaying input
// (input_record.h) and frame pacing for a window (frame_pacer.h). The SDL window and GL context
// live beside them (sdl_window.h, gl_context.h).
//
// InstallPlatform readies the services for the app: without a display (SDL_VIDEODRIVER offscreen
// or dummy, as in headless runs and tests) web addresses are only logged, so a test or a server
// never starts a browser. It leaves the screen and its safe area as they are. Idempotent.
//
// ApplyPlatformSettings applies what the run's command line asks of them.
namespace engine {

class App;

struct PlatformSettings {
  int safeAreaTop = 0;    // pixels; 0: the whole screen is safe (--safe-area-top)
  bool headless = false;  // web addresses are logged instead of opened
};

void InstallPlatform(App& app);
void ApplyPlatformSettings(const PlatformSettings& settings);

}  // namespace engine
