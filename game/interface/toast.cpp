/*
 * Shows short messages by running a fade-in, a hold and a fade-out as one routine on the toast
 * element. ToastManager::Show looks the element up through a cache kept in the run state, raises
 * it above its siblings and passes the text on to the Toast. The routine counts unscaled time, so
 * a toast also runs its course while game time stands still.
 */
#include "game/interface/toast.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/core/run_state.h"

namespace game {

namespace {

struct ToastCache {
  engine::Ref<engine::GameObject> canvas;
  engine::Ref<engine::GameObject> theToast;
  engine::Ref<Toast> curToast;
};

ToastCache& Cache() { return engine::RunState<ToastCache>(); }

}  // namespace

// The element is inactive between toasts, so it is activated before the routine starts on it.
void Toast::ShowToast(const std::string& text, float duration) {
  gameObject().SetActive(true);
  StartRoutine(showToastCOR(text, duration));
}

// The caller keeps `counter` between frames. With a duration of 0.2 and a frame of 0.05 s, the
// first fade-in step writes alpha 0.25. A zero duration never reaches the division, since the
// calling loops then do not run.
void Toast::FadeStep(float from, float to, float duration, float& counter) {
  counter += engine::Time::UnscaledDeltaTime();
  if (engine::CanvasGroup* group = cg.get())
    group->SetAlpha(from + (to - from) * std::clamp(counter / duration, 0.0f, 1.0f));
}

// The text is taken by value because the routine outlives the call that started it.
engine::Routine Toast::showToastCOR(std::string text, float duration) {
  engine::Color remembered{1};
  if (engine::Text* label = toastText.get()) {
    remembered = label->color;
    label->SetText(text);
  }
  // The fade length is read once per fade, as a fade routine given it would.
  for (float counter = 0, length = fadeDuration; counter < length;) {
    FadeStep(0, 1, length, counter);
    co_await engine::NextFrame();
  }
  // A duration of zero or less skips the hold, and the fade-out follows directly.
  for (float counter = 0; counter < duration;) {
    counter += engine::Time::UnscaledDeltaTime();
    co_await engine::NextFrame();
  }
  for (float counter = 0, length = fadeDuration; counter < length;) {
    FadeStep(1, 0, length, counter);
    co_await engine::NextFrame();
  }
  // Puts back the label colour read at the start, dropping any change made to it while the toast
  // was up.
  if (engine::Text* label = toastText.get()) label->color = remembered;
  gameObject().SetActive(false);
}

engine::GameObject* ToastManager::canvas() { return Cache().canvas.get(); }
engine::Transform* ToastManager::theToast() {
  engine::GameObject* o = Cache().theToast.get();
  return o ? &o->transform() : nullptr;
}
Toast* ToastManager::curToast() { return Cache().curToast.get(); }

void ToastManager::Prepare() {
  ToastCache& c = Cache();
  if (c.canvas) return;
  engine::GameObject* root = engine::FindObject("Canvas");
  // Without a canvas all three handles stay empty, so the next Prepare searches again.
  engine::Transform* child = root ? root->transform().Find("Toast") : nullptr;
  c.canvas = root;
  c.theToast = child ? &child->gameObject() : nullptr;
  c.curToast = child ? child->gameObject().GetComponent<Toast>() : nullptr;
}

void ToastManager::Show(const std::string& text, float duration) {
  // Must come before the two getters, which only read the cache.
  Prepare();
  engine::Transform* element = theToast();
  Toast* toast = curToast();
  if (!element || !toast) {
    engine::LogErrorF(
        "ToastManager::Show(\"{}\"): the scene needs an active \"Canvas\" with a child \"Toast\" that carries a Toast "
        "(add the template UI/Toast under the canvas)",
        text);
    return;
  }
  element->SetAsLastSibling();
  toast->ShowToast(text, duration);
}

void Toast::Describe() {
  engine::ComponentRegistry::Get()
      .Register<Toast>("Toast")
      .Field("fadeDuration", &Toast::fadeDuration)
      .Field("cg", &Toast::cg)
      .Field("toastText", &Toast::toastText);
}

}  // namespace game
