#pragma once
// The executable's desktop identity and records: the window it asks for (fitted to the screen,
// remembered in the data folder, with the game's icon and the window class the desktop entry
// names) and the log file it keeps in the data folder.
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

}  // namespace app
