// One copy per data folder: the lock is held while its owner lives and only then, a second claim
// is refused naming the holder, and a holder that dies in any way (here: a child killed with
// SIGKILL) leaves the folder free.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "app/data_folder_lock.h"
#include "tests/engine/core/temp_assets.h"

namespace {

TEST(DataFolderLock, OneHolderAtATimeAndTheSecondIsToldWho) {
  testing_support::TempDir dir;
  {
    app::DataFolderLock first = app::DataFolderLock::Acquire(dir.path());
    ASSERT_TRUE(first.held()) << first.message();
    // flock locks belong to the open file, so a second open in this process is refused as another
    // process would be.
    app::DataFolderLock second = app::DataFolderLock::Acquire(dir.path());
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.inUse());
    EXPECT_EQ(second.message(), "the data folder " + dir.path() + " is in use by another copy of Swing Cut (process " +
                                    std::to_string(getpid()) +
                                    "); close that copy first, or give this one another --data-dir");
    // Moved, the lock stays held; the moved-from one holds nothing.
    app::DataFolderLock moved = std::move(first);
    EXPECT_TRUE(moved.held());
    EXPECT_FALSE(first.held());  // what a move leaves behind
    EXPECT_FALSE(app::DataFolderLock::Acquire(dir.path()).held());
  }
  EXPECT_TRUE(app::DataFolderLock::Acquire(dir.path()).held());
}

TEST(DataFolderLock, AHolderKilledOutrightLeavesTheFolderFree) {
  testing_support::TempDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    app::DataFolderLock held = app::DataFolderLock::Acquire(dir.path());
    const char ok = held.held() ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = write(ready[1], &ok, 1);
    pause();  // until killed
    std::_Exit(0);
  }
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, 'y');
  app::DataFolderLock whileAlive = app::DataFolderLock::Acquire(dir.path());
  EXPECT_TRUE(whileAlive.inUse());
  EXPECT_NE(whileAlive.message().find("(process " + std::to_string(pid) + ")"), std::string::npos);
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(app::DataFolderLock::Acquire(dir.path()).held());
}

}  // namespace
