#pragma once
// The keyboard's two shortcut keys on the game's screens, for a desktop window or a page played
// with a keyboard. Each presses the first button of its list that a player could tap now (its
// object active, the button interactable), exactly as a tap on it would:
//   - Back (Escape): the open panel's close button, else the shop's back button, else the play
//     screen's settings button;
//   - Confirm (Space, Enter): the result's continue or retry button, else the start button; not
//     while a panel that Back would close is open.
// Steering with the keys is the touch dispatcher's (user_input.h). Installed once per app; works on
// every scene.
namespace engine {
class App;
}

namespace game {

void InstallKeyShortcuts(engine::App& app);

}  // namespace game
