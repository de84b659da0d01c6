#pragma once
// UiEvent: the listener list behind a button's onClick. Two kinds of listener:
//   - calls authored in the scene: a target object, a component type on it and a method the type
//     registered with ComponentRegistry (…Method("GameStartClick", &GameManager::GameStartClick));
//   - functions added from code with AddListener.
// Invoke runs the authored calls first, then the code listeners, in the order added. A listener
// added or removed during Invoke takes effect from the next Invoke. A call whose target is gone or
// whose method is not registered is skipped with a log line naming the object and method.
//
// In scene files: "onClick": [{"target": "GameManager", "component": "GameManager", "method":
// "GameStartClick"}]; "target" is an object path in the same file ("component" may be left out:
// the first component on the target that registered the method is called). A call may carry one
// argument for a method that takes one: "intArg" (also for a bool: 0 or 1), "floatArg" or
// "stringArg"; {"target": "PlayUI", "method": "ShowEmoji", "intArg": 1}. Copies re-point targets
// inside the copied tree; code listeners are not copied.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class GameObject;

struct UiEventCall {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  std::optional<int> intArg;
  std::optional<float> floatArg;
  std::optional<std::string> stringArg;
};

class UiEvent {
 public:
  using ListenerId = int;

  ListenerId AddListener(std::function<void()> fn);
  void RemoveListener(ListenerId id);
  void RemoveAllListeners();  // code listeners only; authored calls stay
  void Invoke();
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  std::vector<UiEventCall> calls;

 private:
  struct Listener {
    ListenerId id;
    std::function<void()> fn;
  };
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
