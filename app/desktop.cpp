#include "app/desktop.h"

#include <filesystem>

#include "app/options.h"
#include "app/version.h"
#include "engine/core/log.h"
#include "engine/core/log_file.h"

namespace app {

namespace fs = std::filesystem;

std::string FindWindowIcon(const std::string& assetsDir) {
  const fs::path assets(assetsDir);
  for (const fs::path& p :
       {assets / ".." / "packaging" / "linux" / "icons" / "64.png",
        assets / ".." / ".." / "icons" / "hicolor" / "64x64" / "apps" / "com.example.swingcut.png"}) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.lexically_normal().string();
  }
  return {};
}

engine::WindowConfig DesktopWindow(const Options& o, const std::string& assetsDir, const std::string& dataDir) {
  engine::WindowConfig c;
  c.resizable = true;
  c.fitToDisplay = !o.sizeGiven;
  if (!o.sizeGiven) c.statePath = (fs::path(dataDir) / kWindowStateFile).string();
  c.iconPath = FindWindowIcon(assetsDir);
  c.windowClass = kWindowClass;
  // Fullscreen on a landscape monitor, or a window dragged wider than the game: the portrait
  // game in the middle, bars at the sides, as the page shows it held sideways.
  c.widestAspect = engine::kGameAspect;
  return c;
}

void StartLogFile(const std::string& dataDir) {
  engine::OpenLogFile({.path = (fs::path(dataDir) / kLogFile).string()});
  engine::LogInfoF("{}", VersionLine());
}

}  // namespace app
