#pragma once
// One game per data folder. Two copies on one folder (a double click, a session restore) would
// each play and save, and the last writer would win: coins paid in the other copy were lost. The
// first copy holds an advisory lock (flock) on a file in the folder for as long as it runs; the
// system drops it when the process ends in any way, kill -9 included, so a crash never leaves the
// folder locked. A second copy asks for the lock without waiting, is refused, and must then stop
// before it writes anything into the folder.
//
// The lock file ("swingcut.lock") holds the process id of the copy that has it, for the message
// the second copy shows; it is never removed (removing it would let a third copy lock a new file
// while the first still holds the old one).
#include <string>

namespace app {

inline constexpr const char* kLockFileName = "swingcut.lock";

class DataFolderLock {
 public:
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Locks `folder` (which must exist). held() is false when another process has it or the lock file
  // cannot be opened; message() then says so in a sentence for the player.
  static DataFolderLock Acquire(const std::string& folder);

  bool held() const { return fd_ >= 0; }
  bool inUse() const { return inUse_; }  // refused because another copy holds it
  const std::string& message() const { return message_; }
  const std::string& holder() const { return holder_; }  // the holder's process id, when in use and known

 private:
  int fd_ = -1;
  bool inUse_ = false;
  std::string message_;
  std::string holder_;
};

// The exit status of a copy that found its data folder in use.
inline constexpr int kExitFolderInUse = 3;

// What the executable does at start: locks `folder` into `lock`. When another copy holds it, says
// so on standard error (and in a message box when `window`, so a double click is not met with
// silence) and returns kExitFolderInUse; the caller stops at once. A lock that cannot be taken for
// another reason (a read-only folder) is a log line, and the run goes on without it. Returns 0 then.
int ClaimDataFolder(const std::string& folder, bool window, DataFolderLock& lock);

}  // namespace app
