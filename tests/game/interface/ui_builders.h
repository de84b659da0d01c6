#pragma once
// Small builders for interface trees made in code, for tests of single components: a root
// "Canvas" (stretched over the 720 × 1280 reference screen, one canvas unit per pixel) and
// elements with a rectangle transform under it.
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace ui_test {

inline engine::GameObject* MakeCanvas(std::string_view name = "Canvas") {
  engine::GameObject* root = engine::CreateUiObject(name);
  root->AddComponent<engine::Canvas>();
  return root;
}

// An element of `size` centred at `center` (canvas units from the parent's lower-left corner).
inline engine::GameObject* MakeElement(std::string_view name, engine::GameObject* parent,
                                       engine::Vec2 center = {360, 640}, engine::Vec2 size = {100, 100}) {
  engine::GameObject* o = engine::CreateUiObject(name, &parent->transform());
  auto* rt = o->GetComponent<engine::RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(center);
  return o;
}

// Stretched over the parent, pivot at the top.
inline engine::GameObject* MakeStretched(std::string_view name, engine::GameObject* parent) {
  engine::GameObject* o = engine::CreateUiObject(name, &parent->transform());
  auto* rt = o->GetComponent<engine::RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  return o;
}

}  // namespace ui_test
