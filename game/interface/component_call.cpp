/*
 * Turns an authored type name and method name into a call on a live component. Call resolves both
 * names in the registry, then FindLive searches the loaded scenes, and a failure at either stage
 * logs an error and ends the call.
 */
#include "game/interface/component_call.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace game {

namespace {

engine::Component* FindLive(const engine::TypeInfo& info) {
  for (engine::Scene* scene : engine::App::Current().LoadedScenes())
    for (const auto& root : scene->roots())
      for (engine::Component* c : root->GetComponentsInChildren<engine::Component>())
        if (&c->type() == &info && c->isActiveAndEnabled()) return c;
  return nullptr;
}

}  // namespace

void ComponentCall::Call() {
  const engine::TypeInfo* info = engine::ComponentRegistry::Get().Find(component);
  const engine::MethodInfo* m = info ? info->FindMethod(method) : nullptr;
  if (!m) {
    engine::LogErrorF("ComponentCall on \"{}\": no registered type \"{}\" with a method \"{}\"", gameObject().name,
                      component, method);
    return;
  }
  // A found method implies a found type, so info cannot be null here.
  engine::Component* target = FindLive(*info);
  if (!target) {
    engine::LogErrorF("ComponentCall on \"{}\": no active {} in the scene to call {} on", gameObject().name, component,
                      method);
    return;
  }
  m->invoke(*target, engine::MethodArgs{intArg, floatArg, stringArg});
}

void ComponentCall::Describe() {
  engine::ComponentRegistry::Get()
      .Register<ComponentCall>("ComponentCall")
      .Field("component", &ComponentCall::component)
      .Field("method", &ComponentCall::method)
      .Field("intArg", &ComponentCall::intArg)
      .Field("floatArg", &ComponentCall::floatArg)
      .Field("stringArg", &ComponentCall::stringArg)
      .Method("Call", &ComponentCall::Call);
}

}  // namespace game
