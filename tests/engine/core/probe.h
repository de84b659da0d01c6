#pragma once
// A component that writes every callback it receives into a shared journal, for order tests.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace probe {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public engine::Component {
 public:
  std::string label = "p";
  void Awake() override { Journal().push_back(label + ".Awake"); }
  void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
  void Start() override { Journal().push_back(label + ".Start"); }
  void Update() override { Journal().push_back(label + ".Update"); }
  void LateUpdate() override { Journal().push_back(label + ".LateUpdate"); }
  void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
  void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
};

// Same callbacks, an earlier execution order.
class EarlyProbe : public Probe {};

inline void RegisterProbes() {
  auto& reg = engine::ComponentRegistry::Get();
  reg.Register<Probe>("Probe").Field("label", &Probe::label);
  reg.Register<EarlyProbe>("EarlyProbe").Order(-100).Field("label", &EarlyProbe::label);
}

// The journal entries that contain `fragment`, in order.
inline std::vector<std::string> Only(const std::string& fragment) {
  std::vector<std::string> out;
  for (auto& e : Journal())
    if (e.find(fragment) != std::string::npos) out.push_back(e);
  return out;
}

}  // namespace probe
