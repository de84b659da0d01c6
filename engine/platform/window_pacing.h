#pragma once
// The window's frame rate drops when nothing moves: game or UI code says when its screen is at
// rest (a menu waiting for a tap), and the window loop feeds that to its FramePacer together with
// the input it sees. Process-wide, like the one window; headless runs ignore it.
namespace engine {

void SetWindowScreenStatic(bool isStatic);
bool WindowScreenStatic();

}  // namespace engine
