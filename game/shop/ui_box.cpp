/*
 * Lays the cells of each shop tab out on pages in a horizontal row, and switches which box the
 * scroll view shows. Records pass from BoxMask::InitBox to UIBox::AddItem, which calls AddPage
 * whenever the existing pages are full. The box's rectangle offsets are shared state: AddPage sets
 * them, Transfer slides them, and Update reads them to pick the page sign. Selecting and unlocking
 * work on `items`, the flat list of cells across the pages. BoxMask gathers its boxes on first
 * use, since they can be filled before its Awake.
 */
#include "game/shop/ui_box.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/shop/page.h"
#include "game/shop/shop_item.h"

namespace game {

void UIBox::Awake() {
  // A box filled before it was first active already has its pages; an unfilled one gets an empty
  // page here, which AddItem fills first.
  if (pages.empty()) AddPage();
  rectTransform = GetComponent<engine::RectTransform>();
}

void UIBox::OnEnable() {
  // Every page, not only the first: the cells wait unseen (scale 0) until their animation runs,
  // so a page never animated would stay empty when slid into view.
  for (const engine::Ref<Page>& ref : pages)
    if (Page* page = ref.get()) page->PlayItemAnimation();
}

void UIBox::Update() { PageSignUpdate(); }

engine::RectTransform* UIBox::Rect() {
  // Fetched on demand, because AddPage needs it and can run before Awake has stored it.
  if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
  return rectTransform.get();
}

float UIBox::PageWidth() const {
  const engine::RectTransform* page = zeroPage ? zeroPage->GetComponent<engine::RectTransform>() : nullptr;
  // Without a template the width is 0, which PageSignUpdate checks before dividing by it.
  return page ? page->sizeDelta().x : 0;
}

void UIBox::ShowBox() {
  gameObject().SetActive(true);
  if (PageSign* s = pageSign.get()) s->gameObject().SetActive(true);
}

void UIBox::HideBox() {
  gameObject().SetActive(false);
  if (PageSign* s = pageSign.get()) s->gameObject().SetActive(false);
}

void UIBox::InitBox(const std::vector<UnlockData>& records) {
  for (const UnlockData& r : records) AddItem(r);
}

void UIBox::AddItem(const UnlockData& record) {
  const int perPage = pages.empty() || !pages.front() ? 0 : pages.front()->size;
  // With 6 cells to a page and two pages, items 1 to 12 fit; at count 12 the next record opens a
  // third page.
  if (pages.empty() || count >= perPage * static_cast<int>(pages.size())) {
    if (!AddPage()) return;
  }
  // Counts records placed, not cells made, so it goes up even when the page returns no cell.
  ++count;
  Page* last = pages.back().get();
  if (Item* item = last ? last->AddItem(record) : nullptr) items.emplace_back(item);
}

engine::GameObject* UIBox::AddPage() {
  engine::GameObject* templ = zeroPage.get();
  if (!templ) {
    engine::LogErrorF("UIBox \"{}\": zeroPage is not assigned; no page added", gameObject().name);
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(*templ, templ->transform().parent());
  // The template is inactive, and so is a fresh copy of it.
  copy->SetActive(true);
  // With 6 cells to a page the names run Page_0, Page_6, Page_12.
  copy->name = "Page_" + std::to_string(count);
  Page* page = copy->GetComponent<Page>();
  if (!page) {
    engine::LogErrorF("UIBox \"{}\": the page template has no Page", gameObject().name);
    // The copy is not in `pages` yet, so destroying it leaves the box as it was.
    engine::Destroy(copy);
    return nullptr;
  }
  pages.emplace_back(page);
  // A page added to a box on show appears like the others (a hidden box plays it when shown).
  if (gameObject().activeInHierarchy()) page->PlayItemAnimation();
  const float w = PageWidth();
  const int n = static_cast<int>(pages.size());
  // Pages stand side by side, one page step apart, the first where the template stands.
  if (auto* pageRect = copy->GetComponent<engine::RectTransform>()) {
    // With a width of 600 and the template at x 0, the pages stand at 0, 610 and 1220.
    const engine::Vec2 at = templ->GetComponent<engine::RectTransform>()->anchoredPosition();
    pageRect->SetAnchoredPosition({at.x + static_cast<float>(n - 1) * (w + kPageSpacing), at.y});
  }
  if (engine::RectTransform* r = Rect()) {
    // One page step per page, spacing included, as the slide to a page reckons: a box only one
    // page width wider per page would end short of its last page, so a drag to it stopped 10
    // units per page early and cut off the page's right column.
    r->SetOffsetMax({(w + kPageSpacing) * static_cast<float>(n - 1), 0});
    // Puts the left edge back at the start, so adding a page also returns the box to its first
    // page.
    r->SetOffsetMin({0, 0});
  }
  if (n >= 2) {
    if (PageSign* signs = pageSign.get()) {
      engine::GameObject* sign = signs->AddPageSign();
      engine::Button* b = sign ? sign->GetComponentInChildren<engine::Button>(true) : nullptr;
      if (b) {
        // The sign just added is the last one: if the row held one sign before, the second page's
        // sign gets index 1.
        const int index = signs->SignCount() - 1;
        b->onClick.AddListener([self = engine::Ref<UIBox>(this), index] {
          if (UIBox* box = self.get()) box->TransferPage(index);
        });
      }
    }
  }
  return copy;
}

void UIBox::PageSignUpdate() {
  engine::RectTransform* r = Rect();
  if (!r) return;
  offsetMin = r->offsetMin().x;
  const float w = PageWidth();
  if (w <= 0) return;
  // Scrolling to later pages makes the offset negative, hence fabs. The sign changes once 60% of a
  // page width has gone by: at width 600, an offset of -350 gives 590 / 600, page 0, and -370
  // gives 610 / 600, page 1.
  const int page = static_cast<int>((std::fabs(offsetMin) + 0.4f * w) / w);
  if (PageSign* s = pageSign.get()) s->ChangeImage(page);
}

void UIBox::TransferPage(int index) {
  // Two slides running together would both write the offsets, so the earlier one ends first.
  StopRoutine(transfer_);
  transfer_ = StartRoutine(Transfer(index));
}

engine::Routine UIBox::Transfer(int index) {
  if (PageSign* s = pageSign.get()) s->ChangeImage(index);
  engine::RectTransform* r = Rect();
  if (!r) co_return;
  // A drag's coasting would fight the slide.
  if (auto* scroll = GetComponentInParent<engine::ScrollRect>()) scroll->StopMovement();
  const float step = PageWidth() + kPageSpacing;
  const float contentWidth = step * static_cast<float>(pages.size() - 1);
  const engine::Vec2 startMin = r->offsetMin();
  const engine::Vec2 startMax = r->offsetMax();
  // With three pages of width 600 the step is 610 and contentWidth 1220; page 2 aims the left edge
  // at -1220, which brings the right edge to 0.
  const engine::Vec2 aim{-static_cast<float>(index) * step, 0};
  float time = kTransferSeconds;
  const float ratio = 1 / kTransferSeconds;
  do {
    time -= engine::Time::DeltaTime();
    // With 0.15 s of the 0.2 s left, t is 1 - 0.15 * 5 = 0.25. The last pass has time at or below
    // 0, and the clamp makes t exactly 1, so the slide ends on its aim however long that frame
    // was.
    const float t = engine::Clamp01(1 - time * ratio);
    // Fetched again on each pass, as the rectangle may have gone while the routine waited for the
    // frame.
    r = Rect();
    if (!r) co_return;
    r->SetOffsetMin(glm::mix(startMin, aim, t));
    r->SetOffsetMax(glm::mix(startMax, r->offsetMin() + engine::Vec2(contentWidth, 0), t));
    co_await engine::NextFrame();
  } while (time > 0);
  co_await engine::NextFrame();
}

// Binds the signs already in the row; AddPage binds the ones it adds. Listeners pile up, so call
// this once per box and before further pages are added, or one tap would start the slide more than
// once.
void UIBox::InitPageSignOnClick() {
  PageSign* signs = pageSign.get();
  if (!signs) return;
  signs->Collect();  // the scene's signs, also when the row has not been active yet
  for (size_t i = 0; i < signs->buttons.size(); ++i)
    if (engine::Button* b = signs->buttons[i].get())
      b->onClick.AddListener([self = engine::Ref<UIBox>(this), index = static_cast<int>(i)] {
        if (UIBox* box = self.get()) box->TransferPage(index);
      });
}

void UIBox::RandomUnlockItem() {
  const int n = static_cast<int>(items.size());
  // Draws until it hits a cell that qualifies, which gives each such cell the same chance. The cap
  // ends the loop when none does; with 1 in 12 qualifying, 1000 misses in a row are practically
  // impossible.
  for (int draw = 0; n > 0 && draw < 1000; ++draw) {
    Item* item = items[static_cast<size_t>(engine::Random::Range(0, n))].get();
    if (item && item->isShow && !item->isUnlock) {
      // Ownership comes first: Wear is for owned items, and a cell not owned ignores Selected.
      item->Unlock();
      item->Wear();
      SelectOnly(*item);
      return;
    }
  }
  engine::LogError("没有可以解锁的");
}

void UIBox::ChoiceFirst() {
  if (items.empty() || !items.front()) {
    engine::LogError("选择第一个item失败");
    return;
  }
  // Leaves the other cells as they are, and has no effect on a first cell that is not owned.
  items.front()->Selected();
}

void UIBox::ChoiceRecord(const std::string& name) {
  for (const engine::Ref<Item>& ref : items)
    if (Item* item = ref.get(); item && item->Check(name)) {
      // Cleared only once a match is found, so an unknown name keeps the present selection.
      CancelAllItem();
      item->Selected();
      return;
    }
}

void UIBox::SelectOnly(Item& chosen) {
  for (const engine::Ref<Item>& ref : items)
    if (Item* item = ref.get(); item && item != &chosen) item->CancelSelected();
  chosen.Selected();
}

void UIBox::CancelAllItem() {
  for (const engine::Ref<Item>& ref : items)
    if (Item* item = ref.get()) item->CancelSelected();
}

// Searches the page objects rather than `items`, inactive cells included, and returns the first
// match in page order, or null.
Item* UIBox::GetItem(const std::string& name) {
  for (const engine::Ref<Page>& ref : pages) {
    Page* page = ref.get();
    if (!page) continue;
    engine::Transform& t = page->transform();
    for (int i = 0; i < t.childCount(); ++i)
      if (Item* item = t.GetChild(i)->gameObject().GetComponentInChildren<Item>(true); item && item->Check(name))
        return item;
  }
  return nullptr;
}

// True for a box without cells; handles whose cell is gone are skipped.
bool UIBox::Unlocked() const {
  for (const engine::Ref<Item>& ref : items)
    if (const Item* item = ref.get(); item && !item->isUnlock) return false;
  return true;
}

void BoxMask::Awake() { Collect(); }

void BoxMask::Collect() {
  // Awake and the first use both come through here; a second pass would list each box twice.
  if (collected_) return;
  collected_ = true;
  scrollRect = GetComponent<engine::ScrollRect>();
  engine::Transform& t = transform();
  // Child order sets the box index, and children without a UIBox take no number.
  for (int i = 0; i < t.childCount(); ++i)
    if (UIBox* box = t.GetChild(i)->gameObject().GetComponent<UIBox>()) boxs.emplace_back(box);
}

void BoxMask::ShowBox(int index) {
  Collect();
  if (boxs.empty()) {
    engine::LogError("没有添加BoxUI");
    return;
  }
  // On the first call the first box counts as the one shown, so opening on another box hides it.
  if (!uIBox) uIBox = boxs.front();
  // With two boxes, index 5 shows the second and -1 the first.
  if (index >= static_cast<int>(boxs.size())) index = static_cast<int>(boxs.size()) - 1;
  if (index < 0) index = 0;
  UIBox* next = boxs[static_cast<size_t>(index)].get();
  if (!next) return;
  if (UIBox* current = uIBox.get(); current && current != next) current->HideBox();
  next->ShowBox();
  uIBox = next;
  scrollRect = GetComponent<engine::ScrollRect>();
  if (engine::ScrollRect* s = scrollRect.get()) {
    // Coasting left over from the old box would otherwise carry on into the new content.
    s->StopMovement();
    s->SetContent(next->GetComponent<engine::RectTransform>());
  }
}

void BoxMask::InitBox(const std::vector<UnlockData>& records, int index) {
  Collect();
  // Unlike ShowBox, a wrong index is refused rather than clamped, which would put the records into
  // another kind's box.
  if (index < 0 || index >= static_cast<int>(boxs.size()) || !boxs[static_cast<size_t>(index)]) {
    engine::LogError("输入错误");
    return;
  }
  boxs[static_cast<size_t>(index)]->InitBox(records);
}

void UIBox::Describe() {
  engine::ComponentRegistry::Get()
      .Register<UIBox>("UIBox")
      .Field("zeroPage", &UIBox::zeroPage)
      .Field("pageSign", &UIBox::pageSign)
      .Method("TransferPage", &UIBox::TransferPage)
      .Method("InitPageSignOnClick", &UIBox::InitPageSignOnClick)
      .Method("RandomUnlockItem", &UIBox::RandomUnlockItem)
      .Method("ChoiceFirst", &UIBox::ChoiceFirst)
      .Method("CancelAllItem", &UIBox::CancelAllItem);
}

void BoxMask::Describe() {
  engine::ComponentRegistry::Get().Register<BoxMask>("BoxMask").Method("ShowBox", &BoxMask::ShowBox);
}

}  // namespace game
