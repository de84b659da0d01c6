/*
 * Keeps a second copy of the game off a data folder by holding a flock on a file in it. The lock
 * lives as long as the open descriptor, which one DataFolderLock object owns and hands on when
 * moved. Acquire tries once without waiting and records why it was refused; ClaimDataFolder turns
 * that into an exit status, stopping the start only when another copy has the folder.
 */
#include "app/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "app/desktop.h"
#include "engine/core/log.h"

namespace app {

namespace {

// Reads at most 31 bytes and drops the line end, so "4711\n" gives "4711". Empty or other than
// digits gives an empty string, and the message then leaves the process out.
std::string ReadHolder(int fd) {
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  std::string pid = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

}  // namespace

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      inUse_(other.inUse_),
      message_(std::move(other.message_)),
      holder_(std::move(other.holder_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // Assigning over a held lock releases it first.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    inUse_ = other.inUse_;
    message_ = std::move(other.message_);
    holder_ = std::move(other.holder_);
  }
  return *this;
}

DataFolderLock DataFolderLock::Acquire(const std::string& folder) {
  DataFolderLock lock;
  const std::string file = folder + "/" + kLockFileName;
  // No O_TRUNC: a copy that is refused must leave the holder's process id as it is.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    lock.message_ = "cannot open the lock file " + file + " (" + std::strerror(errno) + ")";
    return lock;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, because the calls below may change errno.
    const int error = errno;
    if (error == EWOULDBLOCK) {
      const std::string holder = ReadHolder(fd);
      lock.inUse_ = true;
      lock.holder_ = holder;
      lock.message_ = "the data folder " + folder + " is in use by another copy of Swing Cut" +
                      (holder.empty() ? std::string() : " (process " + holder + ")") +
                      "; close that copy first, or give this one another --data-dir";
    } else {
      lock.message_ = "cannot lock " + file + " (" + std::strerror(error) + ")";
    }
    ::close(fd);
    return lock;
  }
  // Written only once the lock is held. The file is emptied first: "99\n" over "12345\n" would
  // otherwise leave "99\n45\n", which ReadHolder rejects.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Only for the message above; a failed write costs nothing but the process id in it.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  lock.fd_ = fd;
  return lock;
}

int ClaimDataFolder(const std::string& folder, bool window, DataFolderLock& lock) {
  // Pass in a lock that holds nothing: Acquire runs before the assignment releases the old one,
  // and flock refuses a second open of the same file even within one process.
  lock = DataFolderLock::Acquire(folder);
  if (lock.held()) return 0;
  if (!lock.inUse()) {
    engine::LogErrorF("swingcut: {}; running without the lock (a second copy on this folder would not be stopped)",
                      lock.message());
    // A result of 0 therefore does not prove that the lock is held; held() tells.
    return 0;
  }
  std::fprintf(stderr, "swingcut: %s\n", lock.message().c_str());
  if (window) {
    // Short lines for a player who double-clicked: what happened, what to do, then where.
    const std::string text = "Another copy of Swing Cut is already running on this player's data" +
                             (lock.holder().empty() ? std::string() : " (process " + lock.holder() + ")") +
                             ".\n\nClose it first, then start the game again.\n\nData folder:\n" + folder;
    ShowErrorBox("Swing Cut is already running", text);
  }
  return kExitFolderInUse;
}

}  // namespace app
