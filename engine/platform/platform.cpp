#include "engine/platform/platform.h"

#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/platform/url.h"

namespace engine {

void InstallPlatform(App&, const PlatformSettings& settings) {
  Screen::SetUnsafeTop(settings.safeAreaTop);
  if (settings.headless)
    SetUrlOpener([](const std::string& url) {
      LogInfoF("OpenUrl: would open {} (headless: no browser is started)", url);
      return true;
    });
}

}  // namespace engine
