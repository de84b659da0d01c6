#pragma once
// The small components of the engine's sample scene ("Sample", `swingcut --scene Sample`):
//   Spinner       {"degreesPerSecond"}: turns its object about Y.
//   Spawner       {"orb", "interval", "lifetime", "holder"}: copies the template `orb` under `holder`
//                 from a routine, every `interval` seconds; each copy lives `lifetime` seconds.
//   PressCounter  {"label", "format"}: its registered method "Press" (a button's onClick target)
//                 logs "sample: button pressed N", N counting from 1, and writes the count into the
//                 Text `label` through `format` ("Pressed {}").
namespace app {
void RegisterSampleTypes();
}
