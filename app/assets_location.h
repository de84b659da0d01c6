#pragma once
// Where the game's assets are when --assets is not given. An installed game keeps them at
// PREFIX/share/swingcut/assets beside PREFIX/bin/swingcut, wherever the prefix was moved to, so that
// place comes first; a game run from its build folder finds the source tree's assets through the
// path compiled in. A folder counts as the assets when it holds Scenes/.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct AssetsChoice {
  std::string dir;                 // empty when no candidate holds the assets
  std::vector<std::string> tried;  // the candidates looked at, in order (the chosen one last)
};

// The folder of the running executable (/proc/self/exe), or of argv0 where that cannot be read.
std::filesystem::path ExecutableDir(const char* argv0);

// The candidates in order: exeDir/../share/swingcut/assets, then `compiledIn`.
AssetsChoice FindAssets(const std::filesystem::path& exeDir, const std::string& compiledIn);

}  // namespace app
