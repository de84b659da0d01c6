#pragma once
// Toasts: a short message that fades in over the screen, stays, fades out and disappears.
// ToastManager::Show is the entry point for any code; it finds the scene's "Canvas" root and its
// child "Toast" (inactive while no toast shows) and hands the request to the Toast on it.
//
// A toast lasts fadeDuration + duration + fadeDuration seconds, each part a whole number of frames:
// the phases follow each other in the same frame, so nothing is lost between them. A second Show
// while one is on screen runs a second sequence beside the first (the text changes at once, both
// write the alpha); the first one's end hides the element and so ends the second too.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Toast : public engine::Component {
 public:
  static void Describe();
  float fadeDuration = 0.2f;            // of the fade-in and of the fade-out
  engine::Ref<engine::CanvasGroup> cg;  // its alpha shows or hides the whole toast
  engine::Ref<engine::Text> toastText;

  // Shows the element and starts the sequence.
  void ShowToast(const std::string& text, float duration);

 private:
  engine::Routine showToastCOR(std::string text, float duration);
  // One frame of a fade from `from` to `to`: advances `counter` and writes the alpha. The fade
  // does not write before its first step, so a fade-in's first visible alpha is one frame's share.
  void FadeStep(float from, float to, float duration, float& counter);
};

struct ToastManager {
  // Prepare, move the toast to the last place among its siblings (drawn above everything on the
  // canvas), then the toast's ShowToast. A scene without "Canvas" or "Toast" gets a log line.
  static void Show(const std::string& text, float duration);
  // Finds "Canvas", its child "Toast" and that child's Toast, unless a live canvas is cached.
  static void Prepare();

  // The cache, kept for the run and renewed once its canvas is destroyed with a scene.
  static engine::GameObject* canvas();
  static engine::Transform* theToast();
  static Toast* curToast();
};

}  // namespace game
