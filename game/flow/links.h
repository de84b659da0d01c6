#pragma once
// What the game flow asks of components that other folders write: the player (game/world), the
// level scene, the settlement panel (game/shop), the settings panel and the emoji panel
// (game/interface). Each of those derives from its link here and overrides what it does, so the
// flow's fields ("player", "settlementPanel", "settingsUI", "bulletCharPanel") point at the real
// components in the scene while this folder builds without them. The bodies here do nothing.
//
// Hazard: a scene field of a link type resolves only to a component that derives from the link
// ("object has no component of the field's type" otherwise): class Player : public PlayerLink.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

struct LevelData;

// The player character: put on the road, steered by the finger.
class PlayerLink : public engine::Component {
 public:
  virtual void InitPlayer() {}
  virtual void ControlStart(engine::Vec2 /*pos*/) {}
  virtual void ControlMove(engine::Vec2 /*pos*/) {}
  virtual void ControlEnd(engine::Vec2 /*pos*/) {}
  virtual void CutRay(engine::Vec2 /*pos*/) {}
  virtual void CutEnd() {}
};

// The level scene builder. Not a component itself: the scene singleton that builds levels derives
// from SingleInstance<GameSceneManager> and from this, and the game manager finds it by this type.
class LevelSceneLink {
 public:
  virtual ~LevelSceneLink() = default;
  virtual void InitSceneModel(const LevelData& levelData) = 0;
};
// The first live component of the loaded scenes that is a level scene builder; null when none.
LevelSceneLink* FindLevelScene();

// The level-end panel: victory (pays the reward) or failure.
class SettlementLink : public engine::Component {
 public:
  virtual void ShowVictoryPanel() {}
  virtual void ShowFailPanel() {}
};

// The settings panel opened from the play screen.
class SettingsLink : public engine::Component {
 public:
  virtual void Show() {}
  // Whether the panel is up (the game manager holds the run still until it is closed).
  virtual bool IsShown() const { return false; }
};

// The emoji panel of the play screen.
class EmojiLink : public engine::Component {
 public:
  virtual void ShowEmoji(bool /*isHappy*/) {}
};

// The toast entry point (ToastManager::Show); installed by the toast code at registration. Until
// then a toast request is a log line.
using ToastPresenter = void (*)(const std::string& text, float duration);
void SetToastPresenter(ToastPresenter presenter);
void ShowToast(const std::string& text, float duration);

}  // namespace game
