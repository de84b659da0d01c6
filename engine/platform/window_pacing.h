#pragma once
// The game says when no run is in progress (a menu, a result view): the window then draws at most
// its rest rate, and draws nothing while the picture would not change (see FramePacer). The
// running app's, like its other run state (a new app starts not at rest); headless runs ignore it.
namespace engine {

void SetWindowScreenStatic(bool atRest);
bool WindowScreenStatic();

}  // namespace engine
