#pragma once
// The colour an animation may drive. Implemented by components that show a colour (interface
// images and texts, mesh renderers), so that engine/anim needs neither render nor ui:
//
//   class Image : public Component, public AnimatedColor {
//     Color GetAnimatedColor() const override { return color; }
//     void SetAnimatedColor(const Color& c) override { color = c; }
//   };
//
// The Animator finds the first component of its target object that implements this and writes
// whole colours to it (an alpha curve keeps red, green and blue as read). Header only: a module
// implementing it does not link engine_anim.
#include "engine/core/math.h"

namespace engine {

class AnimatedColor {
 public:
  virtual ~AnimatedColor() = default;
  virtual Color GetAnimatedColor() const = 0;
  // Called at most once per animator per frame with every animated channel already applied.
  virtual void SetAnimatedColor(const Color& color) = 0;
};

}  // namespace engine
