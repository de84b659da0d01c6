/*
 * Turns the running executable's location and a compiled-in path into candidate folders, then
 * probes them on disk until one fits.
 */
#include "app/assets_location.h"

namespace app {

namespace fs = std::filesystem;

fs::path ExecutableDir(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0 ? argv0 : "", ec);
  return exe.parent_path();
}

AssetsChoice FindAssets(const fs::path& exeDir, const std::string& compiledIn) {
  AssetsChoice choice;
  std::vector<fs::path> candidates;
  // Folded as text, without touching the disk: /opt/bin gives /opt/share/swingcut/assets.
  if (!exeDir.empty()) candidates.push_back((exeDir / ".." / "share" / "swingcut" / "assets").lexically_normal());
  if (!compiledIn.empty()) candidates.emplace_back(compiledIn);
  for (const fs::path& dir : candidates) {
    choice.tried.push_back(dir.string());
    std::error_code ec;
    // With `ec`, a folder that cannot be examined is passed over instead of throwing.
    if (fs::is_directory(dir / "Scenes", ec)) {
      choice.dir = dir.string();
      break;
    }
  }
  return choice;
}

}  // namespace app
