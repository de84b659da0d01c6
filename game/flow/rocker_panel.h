#pragma once
// The on-screen stick of the play screen: the ring is put where the finger goes down, the knob
// follows the finger and stays within reach, and both hide on release. A visual aid only; nothing
// reads its position back. Positions are screen pixels; the ring and knob must sit on a
// screen-space canvas, the knob's anchor at the ring's centre.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class RockerPanel : public engine::Component {
 public:
  static void Describe();
  bool isActive = true;                         // whether a press shows the stick at all
  engine::Ref<engine::GameObject> panel;        // ring and knob, shown and hidden as a whole
  engine::Ref<engine::RectTransform> rocker;    // the knob, anchored at the ring's centre
  engine::Ref<engine::RectTransform> rockerBg;  // the ring
  float radius = 0;                             // half the ring's width, set at start-up

  void Start() override;

  // Shows the stick (when isActive) and puts the ring at `pos`.
  void SetRockerBgPos(engine::Vec2 pos);
  // Puts the knob at `pos`; past `radius` from the centre it is drawn back to 100 units (the two
  // agree for a 200-unit ring).
  void SetRockerPos(engine::Vec2 pos);
  void HideRocker();
  void ShowRocker();

 private:
  void SetRcokerPanel(bool isTrue);
  void Limit(engine::RectTransform& obj);
};

}  // namespace game
