#pragma once
// The part of a window's drawable the game draws in and takes input from. The game's layout is
// made for portrait screens: on a drawable wider than the widest shape it holds (a landscape
// monitor in fullscreen, a window dragged wide) the view keeps that shape at the drawable's full
// height, centred, and the sides are bars (a pillarbox); a narrower drawable is used whole, so a
// phone's tall screen or a window dragged taller lays the game out for its own size.
namespace engine {

struct ViewRect {
  int x = 0;  // pixels from the drawable's left and bottom edges
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ViewRect&) const = default;
};

// The game's shape: the width over the height of the screens its layout is made for (720 × 1280).
constexpr float kGameAspect = 9.0f / 16.0f;

// `widestAspect` is width / height; 0 or less (or a drawable with no size) gives the whole
// drawable. The view is never narrower than one pixel.
ViewRect FitView(int drawableWidth, int drawableHeight, float widestAspect);

}  // namespace engine
