#pragma once
// ComponentCall: lets a button of one screen template call an operation of a component that lives
// in another template of the same scene (the testing panel's toast, coin and emoji test controls
// call the play screen and the emoji panel). The target is the first active component of the named
// registered type in the loaded scenes, looked up at each call, so it survives scene reloads.
//
// In a template: {"type": "ComponentCall", "component": "PlayUI", "method": "TestToast"} and a
// Button whose onClick calls {"target": ".", "component": "ComponentCall", "method": "Call"}.
#include <string>

#include "engine/core/component.h"

namespace game {

class ComponentCall : public engine::Component {
 public:
  std::string component;  // a registered type name ("PlayUI")
  std::string method;     // a method that type registers ("TestToast")

  // Nothing but a log line when the type, the method or a live component is missing.
  void Call();
};

void RegisterComponentCallTypes();

}  // namespace game
