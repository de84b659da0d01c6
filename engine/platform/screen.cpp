#include "engine/platform/screen.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/run_state.h"

namespace engine {

namespace {

struct ScreenState {
  int width = 720;
  int height = 1280;
  int unsafeTop = 0;
  std::optional<ScreenRect> systemArea;  // from a phone's system, in pixels
};

// Outside the state so Reset still counts as a change.
uint64_t g_version = 1;

// The running app's (see run_state.h): each app starts from the reference screen, and what one
// test's app set never reaches the next.
ScreenState& RunScreen() { return RunState<ScreenState>(); }

float ClampTo(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

int Screen::width() { return RunScreen().width; }
int Screen::height() { return RunScreen().height; }

ScreenRect Screen::safeArea() {
  const ScreenState& s = RunScreen();
  const float w = static_cast<float>(s.width);
  const float h = static_cast<float>(s.height);
  if (s.systemArea) {
    // Clamped at read time too, so a later shrink of the screen never yields an area outside it.
    ScreenRect r = *s.systemArea;
    r.x = ClampTo(r.x, 0, w);
    r.y = ClampTo(r.y, 0, h);
    r.width = ClampTo(r.width, 0, w - r.x);
    r.height = ClampTo(r.height, 0, h - r.y);
    return r;
  }
  const float top = static_cast<float>(std::clamp(s.unsafeTop, 0, s.height));
  return ScreenRect{0, 0, w, h - top};
}

void Screen::SetSize(int width, int height) {
  // No assert: a minimised window reports 0 × 0, which is the platform's state, not a mistake.
  if (width < 1 || height < 1) {
    LogErrorF("Screen::SetSize({}, {}): a screen needs at least 1 × 1 pixels; the size stays {} × {}", width, height,
              RunScreen().width, RunScreen().height);
    return;
  }
  if (RunScreen().width == width && RunScreen().height == height) return;
  RunScreen().width = width;
  RunScreen().height = height;
  ++g_version;
}

void Screen::SetUnsafeTop(int pixels) {
  RunScreen().unsafeTop = std::max(0, pixels);
  RunScreen().systemArea.reset();
  ++g_version;
}

void Screen::SetSafeArea(const ScreenRect& area) {
  const bool finite =
      std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) && std::isfinite(area.height);
  if (!finite || area.width < 0 || area.height < 0) {
    LogErrorF(
        "Screen::SetSafeArea({}, {}, {}, {}): wants finite numbers and a size of 0 or more; the safe area "
        "stays as it was",
        area.x, area.y, area.width, area.height);
    return;
  }
  RunScreen().systemArea = area;
  ++g_version;
}

void Screen::Reset() {
  RunScreen() = ScreenState{};
  ++g_version;
}

uint64_t Screen::version() { return g_version; }

}  // namespace engine
