#include "game/shop/shop_types.h"
#include "game/shop/exhibition_manager.h"
#include "game/shop/level_grade.h"
#include "game/shop/page.h"
#include "game/shop/settlement_panel.h"
#include "game/shop/shop_item.h"
#include "game/shop/shop_panel.h"
#include "game/shop/ui_box.h"
#include "game/shop/unlock_plane.h"
#include "game/shop/wardrobe.h"

namespace game {

// The component types of game/shop; each listing sits in its class's .cpp.
void RegisterShopTypes() {
  SettlementPanel::Describe();
  Item::Describe();
  Page::Describe();
  PageSign::Describe();
  UIBox::Describe();
  BoxMask::Describe();
  ShopPanel::Describe();
  ExhibitionManager::Describe();
  UnlockPlane::Describe();
  Wardrobe::Describe();
  LevelGrade::Describe();
}

}  // namespace game
