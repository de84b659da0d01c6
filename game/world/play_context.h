#pragma once
// What the play world reads from the game manager: the phase gate, the player, the level number,
// and the level's end. Kept in one place so the world's components need not include the manager
// (and so that a scene without a manager, such as a test of one template, still finds its player).
namespace game {

class Player;

// True while the game manager's phase is Play. Without a manager in the scene: false.
bool IsPlayPhase();
// The manager's player, or the scene's Player when there is no manager; null when neither exists.
Player* CurrentPlayer();
// The manager's level number (1 and up); 1 without a manager.
int CurrentLevel();
// The screen's width in pixels, the unit of steering (never below 1).
float ScreenWidthPixels();
// GameManager.GameEnd; logged and dropped when there is no manager.
void DeclareGameEnd(bool isVictory);

}  // namespace game
