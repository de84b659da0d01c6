#pragma once
// Shows a game view narrower than its window in the middle of it (game_view.h), with the bars
// either side filled with the game's sky, light towards the bottom as the page's sides are.
//
// The renderer knows only the view's size and draws it at the drawable's bottom left. Present,
// called after the frame is drawn (and read back, for a screenshot) and just before the swap,
// moves it to its place through a framebuffer of the view's size: a blit within one framebuffer
// may not overlap itself. It needs the window's GL context current, leaves framebuffer 0 bound,
// the scissor test off and the clear colour as it found them.
#include "engine/platform/game_view.h"

namespace engine {

class Pillarbox {
 public:
  Pillarbox() = default;
  ~Pillarbox();  // the context that made the framebuffer must still be current
  Pillarbox(const Pillarbox&) = delete;
  Pillarbox& operator=(const Pillarbox&) = delete;

  void Present(const ViewRect& view, int drawableWidth, int drawableHeight);

 private:
  void Release();
  unsigned framebuffer_ = 0;
  unsigned color_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool failed_ = false;
};

}  // namespace engine
