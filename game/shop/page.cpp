/*
 * Fills a shop page's ready-made cells with items and runs the row of signs that marks the current
 * page. AddItem uses the children in order and creates none, while PageSign can copy its first
 * child to lengthen the row. Sign positions, click handlers and sprites all go by child index, so
 * the buttons list must keep the order of the children.
 */
#include "game/shop/page.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/shop/shop_item.h"

namespace game {

// count is the position of the next free cell. It moves on only after a cell is filled, so after a
// failed call the next one tries the same position.
Item* Page::AddItem(const UnlockData& record) {
  engine::Transform& t = transform();
  Item* item = count < t.childCount() ? t.GetChild(count)->gameObject().GetComponent<Item>() : nullptr;
  if (!item) {
    engine::LogErrorF("Page \"{}\": no shop cell at position {} for item {}", gameObject().name, count, record.id);
    return nullptr;
  }
  items.emplace_back(item);
  item->InitData(record);
  ++count;
  return item;
}

namespace {
// The cell's show animation is an interface component (UIAnimation), which this floor does not
// include: it is reached through the method its type lists, "ShowAnimation" with the wait.
void ShowAnimation(engine::GameObject& cell, float waitTime) {
  for (engine::Component* c : cell.GetComponents<engine::Component>()) {
    const engine::MethodInfo* m = c->type().FindMethod("ShowAnimation");
    if (m && m->argument == "float") {
      engine::MethodArgs args;
      args.floatValue = waitTime;
      m->invoke(*c, args);
      return;
    }
  }
}
}  // namespace

void Page::PlayItemAnimation() {
  // Staggers the cells: with a fixed step of 0.02 s, cells 0, 1 and 2 wait 0, 0.06 and 0.12 s.
  const float step = 3 * engine::Time::FixedDeltaTime();
  engine::Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) ShowAnimation(t.GetChild(i)->gameObject(), static_cast<float>(i) * step);
}

void PageSign::Awake() { Collect(); }

// Runs its body once, since a second pass would list and bind every button again. The other entry
// points call it too, in case they run before Awake.
void PageSign::Collect() {
  if (collected_) return;
  collected_ = true;
  engine::Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    engine::Button* b = t.GetChild(i)->gameObject().GetComponentInChildren<engine::Button>(true);
    // A sign without a button still adds a null entry, keeping the list in step with the child
    // index.
    buttons.emplace_back(b);
    if (b) Bind(*b, i);
  }
  Arrange();
}

// Centres the row on x = 0 and keeps each sign's y: four signs with spacing 100 land at -150, -50,
// 50 and 150.
void PageSign::Arrange() {
  engine::Transform& t = transform();
  const int n = t.childCount();
  for (int i = 0; i < n; ++i)
    if (auto* r = t.GetChild(i)->gameObject().GetComponent<engine::RectTransform>())
      r->SetAnchoredPosition(
          {(static_cast<float>(i) - static_cast<float>(n - 1) / 2) * spacing, r->anchoredPosition().y});
}

void PageSign::Bind(engine::Button& button, int index) {
  // The handler holds a Ref instead of a bare pointer, so a click after the PageSign is gone does
  // nothing.
  button.onClick.AddListener([self = engine::Ref<PageSign>(this), index] {
    if (PageSign* s = self.get()) s->ChangeImage(index);
  });
}

int PageSign::SignCount() const { return transform().childCount(); }

engine::GameObject* PageSign::AddPageSign() {
  // Must come before the copy is made; otherwise a later Collect would find the new sign and bind
  // it a second time.
  Collect();
  engine::Transform& t = transform();
  if (t.childCount() == 0) {
    engine::LogErrorF("PageSign \"{}\": no sign to copy (the first child is the template)", gameObject().name);
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(t.GetChild(0)->gameObject(), &t);
  // The first sign may be the selected one, so its copy is set back to the unselected sprite.
  if (auto* image = copy->GetComponent<engine::Image>()) image->SetSprite(bgSprite);
  engine::Button* b = copy->GetComponentInChildren<engine::Button>(true);
  buttons.emplace_back(b);
  if (b) Bind(*b, static_cast<int>(buttons.size()) - 1);
  Arrange();
  return copy;
}

// A negative index or the current page changes nothing, and one past the end selects the last
// sign: with four signs, 9 becomes 3.
void PageSign::ChangeImage(int index) {
  Collect();
  if (index < 0 || index == curPage) return;
  engine::Transform& t = transform();
  const int signs = t.childCount();
  if (signs == 0) return;
  if (index >= signs) index = signs - 1;
  curPage = index;
  for (int i = 0; i < signs; ++i)
    if (auto* image = t.GetChild(i)->gameObject().GetComponent<engine::Image>())
      image->SetSprite(i == curPage ? seletctedSprite : bgSprite);
}

void Page::Describe() {
  engine::ComponentRegistry::Get()
      .Register<Page>("Page")
      .Field("size", &Page::size)
      .Method("PlayItemAnimation", &Page::PlayItemAnimation);
}

void PageSign::Describe() {
  engine::ComponentRegistry::Get()
      .Register<PageSign>("PageSign")
      .Field("bgSprite", &PageSign::bgSprite)
      .Field("seletctedSprite", &PageSign::seletctedSprite)
      .Field("curPage", &PageSign::curPage)
      .Field("spacing", &PageSign::spacing)
      .Method("ChangeImage", &PageSign::ChangeImage);
}

}  // namespace game
