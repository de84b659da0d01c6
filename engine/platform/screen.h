#pragma once
// The screen the game draws on: its size in pixels and the safe area (the part not covered by a
// notch, a status bar or rounded corners). Positions are pixels with the origin at the bottom left,
// like input positions.
//
// The platform layer sets these when the window or the offscreen surface is made and when it is
// resized; a phone port sets the safe area from the system. Until then the screen is 720 × 1280 and
// wholly safe, so code and tests that run without a window see the reference size.
//
// The values belong to the running app (its run state): each new app starts from the reference
// screen, so the platform sets them after creating the app, and a test's app never inherits the
// size an earlier app was given. Set without an app, they go to a stand-in that no app reads.
#include <cstdint>

namespace engine {

struct ScreenRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  bool operator==(const ScreenRect&) const = default;
};

class Screen {
 public:
  static int width();
  static int height();
  // The safe area. With only an unsafe strip at the top it is {0, 0, width, height − strip}.
  static ScreenRect safeArea();

  // Set by the platform layer (and by tests). A size below 1 pixel is refused with a log line.
  static void SetSize(int width, int height);
  // Makes the top `pixels` of the screen unsafe (desktop `--safe-area-top`); clamped to the
  // screen height, negative values count as 0. Kept when the size changes.
  static void SetUnsafeTop(int pixels);
  // A safe area reported by a phone's system; clamped into the screen. Replaces the unsafe top.
  static void SetSafeArea(const ScreenRect& area);
  // Back to 720 × 1280, wholly safe (tests).
  static void Reset();

  // Changes whenever the size or the safe area changes; canvases compare it to refit.
  static uint64_t version();
};

}  // namespace engine
