/*
 * Caps the view's width at a share of the drawable's height, centring it when the drawable is
 * wider.
 */
#include "engine/platform/game_view.h"

#include <algorithm>
#include <cmath>

namespace engine {

ViewRect FitView(int drawableWidth, int drawableHeight, float widestAspect) {
  const ViewRect whole{0, 0, std::max(0, drawableWidth), std::max(0, drawableHeight)};
  // The negated comparison sends a NaN aspect here too.
  if (!(widestAspect > 0) || drawableWidth <= 0 || drawableHeight <= 0) return whole;
  // For 1920 × 1080 at 9/16, 607.5 rounds to 608, so x becomes (1920 − 608) / 2 = 656.
  const auto widest = static_cast<int>(std::lround(static_cast<double>(drawableHeight) * widestAspect));
  if (drawableWidth <= widest) return whole;
  const int width = std::max(1, widest);
  // An odd leftover goes to the right-hand bar.
  return ViewRect{(drawableWidth - width) / 2, 0, width, drawableHeight};
}

}  // namespace engine
