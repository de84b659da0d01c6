/*
 * Binds the demolition components' names and tunable members to the component registry, with the
 * install call as a thin wrapper over the registration.
 */
#include "engine/core/app.h"
#include "engine/core/registry.h"
#include "engine/demolition/demolishable.h"
#include "engine/demolition/demolition.h"

namespace engine {

void RegisterDemolitionTypes() {
  auto& reg = ComponentRegistry::Get();
  // A new setting also needs its own line in Demolishable::Demolish, which copies settings to the
  // pieces member by member, not through this table.
  reg.Register<Demolishable>("Demolishable")
      .Field("cutMaterial", &Demolishable::cutMaterial)
      .Field("cutLighten", &Demolishable::cutLighten)
      .Field("cutColor", &Demolishable::cutColor)
      .Field("maxDepth", &Demolishable::maxDepth)
      .Field("pieceLifetime", &Demolishable::pieceLifetime)
      .Field("pieceSleepDelay", &Demolishable::pieceSleepDelay)
      .Field("separation", &Demolishable::separation)
      .Field("breakSpeed", &Demolishable::breakSpeed)
      .Field("immunity", &Demolishable::immunity)
      .Field("depth", &Demolishable::depth);
  reg.Register<DemolitionBlade>("DemolitionBlade").Field("planeNormal", &DemolitionBlade::planeNormal);
}

// The App goes unused because registration reaches its registry through ComponentRegistry::Get().
void InstallDemolition(App&) { RegisterDemolitionTypes(); }

}  // namespace engine
