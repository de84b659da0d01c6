#pragma once
// Demolition: breaking an object's mesh into real pieces by plane slicing.
//
//   InstallDemolition(app)        registers Demolishable and DemolitionBlade (once per process;
//                                 a second call is harmless). Needs physics and render types.
//   Demolishable (demolishable.h) the component: breaks when a blade touches it, when it hits
//                                 something fast enough, or when Demolish(point, normal) is called.
//   DemolitionBlade               marks the colliders that cut.
//   SliceMesh (slicer.h)          the geometry alone: one mesh into two closed pieces.
namespace engine {

class App;

void RegisterDemolitionTypes();
void InstallDemolition(App& app);

}  // namespace engine
