/*
 * Runs an event by name and by id: Invoke has RunCall look up each scene call's method on its
 * target, then calls the functions held under the ids AddListener gave out.
 */
#include "engine/ui/ui_event.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

// An empty function is refused with 0, never a real id since ids start at 1; if stored, it would
// throw when Invoke called it.
UiEvent::ListenerId UiEvent::AddListener(std::function<void()> fn) {
  if (!fn) return 0;
  listeners_.push_back({nextId_, std::move(fn)});
  return nextId_++;
}

void UiEvent::RemoveListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void UiEvent::RemoveAllListeners() { listeners_.clear(); }

namespace {
void RunCall(const UiEventCall& call) {
  GameObject* target = call.target.get();
  if (!target) {
    LogErrorF("UI event: the target of \"{}\" is gone (destroyed, or never set in the scene); the call is skipped",
              call.method);
    return;
  }
  // A component without the method does not end the search, so a second one of the same type is
  // still tried; the return keeps it to one call.
  for (const auto& c : target->components()) {
    if (!call.component.empty() && c->TypeName() != call.component) continue;
    if (const MethodInfo* m = c->type().FindMethod(call.method)) {
      m->invoke(*c, MethodArgs{call.intArg, call.floatArg, call.stringArg});
      return;
    }
  }
  LogErrorF(
      "UI event: object \"{}\" has no component {}with a registered method \"{}\" (register it with "
      ".Method in the type's listing); the call is skipped",
      target->name, call.component.empty() ? std::string() : call.component + " ", call.method);
}
}  // namespace

void UiEvent::Invoke() {
  // Copies, so listeners that add or remove listeners change the next Invoke, not this one.
  std::vector<UiEventCall> calls_now = calls;
  // Copied before any authored call runs, so a listener removed by one of those calls still runs
  // this time.
  std::vector<Listener> listeners_now = listeners_;
  for (const UiEventCall& call : calls_now) RunCall(call);
  for (const Listener& l : listeners_now) l.fn();
}

}  // namespace engine
