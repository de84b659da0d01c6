#include "game/register_types.h"

namespace game {

void RegisterGameTypes() {
  RegisterFlowTypes();
  RegisterInterfaceTypes();
  RegisterShopTypes();
  RegisterWorldTypes();
}

}  // namespace game
