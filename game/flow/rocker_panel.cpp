/*
 * Places the ring and knob of the on-screen stick and toggles the panel that holds them. Start
 * derives the radius that Limit later tests, so the ring must be assigned by then.
 */
#include "game/flow/rocker_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace game {

void RockerPanel::Start() {
  // A ring 200 units wide gives a radius of 100.
  if (rockerBg) radius = rockerBg->rect().width * 0.5f;
}

void RockerPanel::SetRcokerPanel(bool isTrue) {
  // The component's own object is activated even when hiding; only the panel follows isTrue.
  gameObject().SetActive(true);
  if (panel) panel->SetActive(isTrue);
}

void RockerPanel::SetRockerBgPos(engine::Vec2 pos) {
  if (isActive) SetRcokerPanel(true);
  if (rockerBg) rockerBg->transform().SetPosition(engine::Vec3(pos.x, pos.y, 0));
}

void RockerPanel::SetRockerPos(engine::Vec2 pos) {
  if (!rocker) return;
  rocker->transform().SetPosition(engine::Vec3(pos.x, pos.y, 0));
  Limit(*rocker);
}

void RockerPanel::Limit(engine::RectTransform& obj) {
  // With radius 100, an offset of (120, 160) has length 200 and becomes (60, 80). The test above
  // zero keeps normalize from dividing by zero when radius is 0.
  engine::Vec2 p = obj.anchoredPosition();
  // The fixed 100 is the authored reach, not `radius`: a wider ring still stops the knob at 100.
  if (glm::length(p) >= radius && glm::length(p) > 0) obj.SetAnchoredPosition(glm::normalize(p) * 100.0f);
}

void RockerPanel::HideRocker() { SetRcokerPanel(false); }
void RockerPanel::ShowRocker() { SetRcokerPanel(true); }

void RockerPanel::Describe() {
  engine::ComponentRegistry::Get()
      .Register<RockerPanel>("RockerPanel")
      .Field("isActive", &RockerPanel::isActive)
      .Field("panel", &RockerPanel::panel)
      .Field("rocker", &RockerPanel::rocker)
      .Field("rockerBg", &RockerPanel::rockerBg)
      .Field("radius", &RockerPanel::radius);
}

}  // namespace game
