#include "engine/core/registry.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/flow/links.h"
#include "game/register_types.h"
#include "game/shop/exhibition_manager.h"
#include "game/shop/page.h"
#include "game/shop/settlement_types.h"
#include "game/shop/shop_item.h"
#include "game/shop/shop_panel.h"
#include "game/shop/ui_box.h"
#include "game/shop/unlock_plane.h"
#include "game/shop/wardrobe.h"

namespace game {

namespace {

void RegisterShopSceneTypes() {
  auto& reg = engine::ComponentRegistry::Get();
  reg.Register<Item>("Item")
      .Field("bg", &Item::bg)
      .Field("goodsImage", &Item::goodsImage)
      .Field("selectedButton", &Item::selectedButton)
      .Field("unlockBgSprite", &Item::unlockBgSprite)
      .Field("selectedBgSprite", &Item::selectedBgSprite)
      .Field("lockMark", &Item::lockMark)
      .Field("isShow", &Item::isShow)
      .Field("isUnlock", &Item::isUnlock)
      .Method("Selected", &Item::Selected)
      .Method("CancelSelected", &Item::CancelSelected)
      .Method("ShowGoods", &Item::ShowGoods)
      .Method("Tap", &Item::Tap);
  reg.Register<Page>("Page").Field("size", &Page::size).Method("PlayItemAnimation", &Page::PlayItemAnimation);
  reg.Register<PageSign>("PageSign")
      .Field("bgSprite", &PageSign::bgSprite)
      .Field("seletctedSprite", &PageSign::seletctedSprite)
      .Field("curPage", &PageSign::curPage)
      .Field("spacing", &PageSign::spacing);
  reg.Register<UIBox>("UIBox")
      .Field("zeroPage", &UIBox::zeroPage)
      .Field("pageSign", &UIBox::pageSign)
      .Method("InitPageSignOnClick", &UIBox::InitPageSignOnClick)
      .Method("RandomUnlockItem", &UIBox::RandomUnlockItem)
      .Method("ChoiceFirst", &UIBox::ChoiceFirst)
      .Method("CancelAllItem", &UIBox::CancelAllItem);
  reg.Register<BoxMask>("BoxMask");
  reg.Register<ShopPanel>("ShopPanel")
      .Order(kShopPanelOrder)
      .Field("buttonSwitch", &ShopPanel::buttonSwitch)
      .Field("unlockButton", &ShopPanel::unlockButton)
      .Field("getMoneyAdButton", &ShopPanel::getMoneyAdButton)
      .Field("boxMask", &ShopPanel::boxMask)
      .Field("moneyText", &ShopPanel::moneyText)
      .Field("exhibitionManager", &ShopPanel::exhibitionManager)
      .Method("ShowBlades", &ShopPanel::ShowBlades)
      .Method("ShowOutfits", &ShopPanel::ShowOutfits)
      .Method("RandomUnlockSkin", &ShopPanel::RandomUnlockSkin)
      .Method("RetruenButtonClick", &ShopPanel::RetruenButtonClick)
      .Method("InitShowPanel", &ShopPanel::InitShowPanel)
      .Method("GetMoney", &ShopPanel::GetMoney);
  reg.Register<ExhibitionManager>("ExhibitionManager")
      .Field("exhibition", &ExhibitionManager::exhibition)
      .Field("rotateSpeed", &ExhibitionManager::rotateSpeed)
      .Field("angle", &ExhibitionManager::angle);
  reg.Register<UnlockPlane>("UnlockPlane")
      .Field("plane", &UnlockPlane::plane)
      .Field("lockUI", &UnlockPlane::lockUI)
      .Field("unlockUI", &UnlockPlane::unlockUI)
      .Field("unlockBgImage", &UnlockPlane::unlockBgImage)
      .Field("unlockImage", &UnlockPlane::unlockImage)
      .Method("ShowUnlockPlane", &UnlockPlane::ShowUnlockPlane)
      .Method("HideUnlockPlane", &UnlockPlane::HideUnlockPlane);
  reg.Register<Wardrobe>("Wardrobe")
      .Field("blade", &Wardrobe::blade)
      .Field("body", &Wardrobe::body)
      .Field("legL", &Wardrobe::legL)
      .Field("legR", &Wardrobe::legR)
      .Field("armL", &Wardrobe::armL)
      .Field("forearm", &Wardrobe::forearm);
}

}  // namespace

// Registers the component types of game/shop; one line per type, added with the type.
void RegisterShopTypes() {
  RegisterSettlementTypes();
  RegisterShopSceneTypes();
}

}  // namespace game
