#pragma once
// What the executable does with its data folder before anything else touches it: takes the
// folder's lock (a second copy stops here, see data_folder_lock.h), installs the crash report
// (crash_report.h) and mentions a report an earlier run left. One call from main, in this order,
// so a refused copy writes nothing and a crash from the first frame on leaves a report.
#include <string>

#include "app/data_folder_lock.h"

namespace app {

// 0 to go on (the lock is in `lock` for as long as the run lasts); otherwise the exit status of a
// copy that must stop (the reason is already shown).
int GuardDataFolder(const std::string& folder, bool window, DataFolderLock& lock);

}  // namespace app
