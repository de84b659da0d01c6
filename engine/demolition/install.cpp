// The demolition module's type list; each listing sits beside its class.
#include "engine/core/app.h"
#include "engine/demolition/demolishable.h"
#include "engine/demolition/demolition.h"

namespace engine {

void RegisterDemolitionTypes() {
  Demolishable::Describe();
  DemolitionBlade::Describe();
}

// The App goes unused because registration reaches its registry through ComponentRegistry::Get().
void InstallDemolition(App&) { RegisterDemolitionTypes(); }

}  // namespace engine
