/*
 * Makes the animation module usable in an app by registering its types and enum names, its curve
 * file loader and the system that tracks animators.
 */
#include "engine/anim/anim.h"

#include "engine/anim/animator.h"
#include "engine/anim/curve.h"
#include "engine/anim/detail/anim_system.h"
#include "engine/anim/ease.h"
#include "engine/core/app.h"
#include "engine/core/registry.h"

namespace engine {

void InstallAnim(App& app) {
  // Registration replaces an earlier listing, so running it per app keeps every test fixture
  // self-sufficient.
  RegisterCurveRecords();
  // The clip records described here hold an AnimationCurve, which the call above registers.
  Animator::Describe();
  // The list gives names without values, so keep it in the enumerators' order.
  ComponentRegistry::Get().RegisterEnum<Ease>("Ease",
                                              {"Linear",     "InQuad",      "OutQuad",   "InOutQuad",   "InCubic",
                                               "OutCubic",   "InOutCubic",  "InSine",    "OutSine",     "InOutSine",
                                               "InExpo",     "OutExpo",     "InOutExpo", "InBack",      "OutBack",
                                               "InOutBack",  "InBounce",    "OutBounce", "InOutBounce", "InElastic",
                                               "OutElastic", "InOutElastic"});
  // Loader and system belong to this app; the system is added only when absent.
  app.resources().RegisterLoader<AnimationCurve>({".json"}, &LoadCurveFile);
  if (!app.GetSystem<AnimSystem>()) app.AddSystem<AnimSystem>();
}

}  // namespace engine
