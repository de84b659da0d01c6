#pragma once
// What a sliced finale fruit does beyond breaking: it counts towards the report's "fruitsCut" and
// sprays juice of its own colour. Installed once per process (the demolition hook is class-wide).
namespace game {
void InstallFruitCuts();
}
