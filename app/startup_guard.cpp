#include "app/startup_guard.h"

#include "app/crash_report.h"
#include "engine/core/log.h"

namespace app {

int GuardDataFolder(const std::string& folder, bool window, DataFolderLock& lock) {
  if (int refused = ClaimDataFolder(folder, window, lock); refused != 0) return refused;
  InstallCrashReport(folder);
  // Logged once everything above is in place: from this line on, a crash leaves a report.
  if (lock.held()) engine::LogInfoF("swingcut: data folder {} locked for this copy", folder);
  if (std::string earlier = TakeEarlierCrashReport(folder); !earlier.empty())
    engine::LogErrorF("swingcut: {}", earlier);
  return 0;
}

}  // namespace app
