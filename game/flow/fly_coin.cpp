/*
 * Registers FlyCoin with its start point and scatter range as named fields.
 */
#include "game/flow/fly_coin.h"

#include "engine/core/registry.h"

namespace game {

void FlyCoin::Describe() {
  engine::ComponentRegistry::Get()
      .Register<FlyCoin>("FlyCoin")
      .Field("startPos", &FlyCoin::startPos)
      .Field("range", &FlyCoin::range);
}

}  // namespace game
