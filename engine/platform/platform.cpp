/*
 * Makes web addresses log-only when the environment names a display-less SDL driver or the
 * settings ask for headless.
 */
#include "engine/platform/platform.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/platform/url.h"

namespace engine {

namespace {
void LogOnlyUrls() {
  SetUrlOpener([](const std::string& url) {
    LogInfoF("OpenUrl: would open {} (no display: no browser is started)", url);
    return true;
  });
}
}  // namespace

void InstallPlatform(App&) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // getenv gives null for an unset variable, which a string_view must not be built from.
  const std::string_view d = driver ? driver : "";
  if (d == "offscreen" || d == "dummy") LogOnlyUrls();
}

void ApplyPlatformSettings(const PlatformSettings& settings) {
  // Also discards a safe area set earlier, even when safeAreaTop is 0.
  Screen::SetUnsafeTop(settings.safeAreaTop);
  if (settings.headless) LogOnlyUrls();
}

}  // namespace engine
