#pragma once
// The small components of the engine's sample scene ("Sample"): the run command shows them until the
// game's own launch scene exists, and the executable's smoke test uses them.
namespace app {
void RegisterSampleTypes();
}
