#pragma once
// The finale's live count on the play screen: how many fruit the player has cut so far, growing
// with each cut and popping as it grows; a combo (×2, ×3 …) while cuts follow one another quickly
// (LevelTally's kComboSeconds); and a word that pops up when a combo reaches a good streak. It
// shows while the finale throws and the level is still on, and hides when the level ends (the
// victory view then shows the totals).
//
// The component sits on an object that stays active; `counter` is the part it shows and hides.
// Everything is paced in game time.
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CutCounter : public engine::Component {
 public:
  static void Describe();
  static constexpr float kPopSeconds = 0.18f;  // a pop eases from its peak back to full size
  static constexpr float kCountPop = 0.35f;    // extra size at a pop's peak
  static constexpr float kWordSeconds = 1.1f;  // a streak word stays this long, fading at the end
  static constexpr double kComboShown = 0.6;   // a combo stays shown this long after its last cut
  static constexpr float kComboGap = 16;       // canvas units between the count and the combo
  static constexpr float kRowMargin = 16;      // canvas units the row keeps from the screen's edge

  engine::Ref<engine::GameObject> counter;  // shown during the finale
  engine::Ref<engine::Text> countText;      // the number cut
  engine::Ref<engine::Text> comboText;      // "×N"
  engine::Ref<engine::Text> wordText;       // the streak word

  void Update() override;

  // The streak word for a combo that has just reached `combo`, empty when it is no threshold.
  static std::string_view StreakWord(int combo);

 private:
  // Puts the combo just right of the count as it is drawn (its digits and its pop), the two moved
  // left together where they would pass the screen's edge; the count alone stays where authored.
  void PlaceRow(float countScale, bool comboOn);
  std::optional<float> countHomeX_;
  int shownCount_ = -1;
  int shownCombo_ = 0;
  float countAge_ = 1e9f;
  float comboAge_ = 1e9f;
  float wordAge_ = 1e9f;
};

}  // namespace game
