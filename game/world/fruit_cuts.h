#pragma once
// What a sliced finale fruit does beyond breaking: it counts towards the report's "fruitsCut" and
// sprays juice of its own colour. Installed with each app: it listens to that app's demolitions.
namespace game {
void InstallFruitCuts();
}
