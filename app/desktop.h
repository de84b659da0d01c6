#pragma once
// The executable's desktop identity and records: the window it asks for (fitted to the screen,
// remembered in the data folder, with the game's icon and the window class the desktop entry
// names), the log file it keeps in the data folder, and the message box that tells a player in a
// window (who sees no standard error) why the game stopped.
#include <string>

#include "engine/platform/sdl_window.h"

namespace app {

struct Options;

// The window class docks match against StartupWMClass in packaging/linux's desktop entry.
inline constexpr const char* kWindowClass = "swingcut";
// Files of the data folder.
inline constexpr const char* kWindowStateFile = "window.txt";
inline constexpr const char* kLogFile = "swingcut.log";

// The desktop window for this run: with --size exactly that size, neither fitted nor remembered;
// otherwise fitted to the display and kept in DATA/window.txt. The icon is the packaged one: in the
// source tree packaging/linux/icons/64.png beside assets/, installed the hicolor theme's copy
// beside share/swingcut/assets.
engine::WindowConfig DesktopWindow(const Options& options, const std::string& assetsDir, const std::string& dataDir);
std::string FindWindowIcon(const std::string& assetsDir);

// Every log line of the run also goes to DATA/swingcut.log (rotated at 512 KiB, three older files
// kept); the first line there is the version.
void StartLogFile(const std::string& dataDir);

// An error box on the desktop; returns when the player closes it (at once where there is no display).
void ShowErrorBox(const std::string& title, const std::string& text);
// A message clause ("the data folder ... is in use") as a sentence for a box: capital, full stop.
std::string AsSentence(std::string clause);
// The box of a game that cannot go on: `why` as a sentence, and where the log file that says more is.
void ShowStoppedBox(const std::string& title, const std::string& why, const std::string& dataDir);

}  // namespace app
