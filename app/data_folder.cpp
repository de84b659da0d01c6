#include "app/data_folder.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace app {

namespace fs = std::filesystem;

namespace {

bool HasEntries(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) && fs::directory_iterator(dir, ec) != fs::directory_iterator();
}

// fsync on a file or folder; false when it cannot be opened or synced.
bool SyncPath(const fs::path& p, bool directory) {
  int fd = ::open(p.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Syncs every file and folder of the tree, so a rename of its root publishes complete content.
std::error_code SyncTree(const fs::path& root) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_symlink(ec) || ec) continue;
    const bool dir = it->is_directory(ec);
    if (!ec && !SyncPath(it->path(), dir)) ec = std::error_code(errno, std::generic_category());
    if (ec) return ec;
  }
  if (!ec && !SyncPath(root, true)) ec = std::error_code(errno, std::generic_category());
  return ec;
}

fs::path StagingFor(const fs::path& to) {
  fs::path staging = to;
  staging += ".moving";
  return staging;
}

std::string Quote(const fs::path& p) {
  // Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict on "\"" + string + "\"".
  std::string q(1, '"');
  q += p.native();
  q += '"';
  return q;
}

// Copy into a staging folder, sync it, rename it over the (empty or missing) new folder, then
// remove the old one. The new folder never holds a partial copy.
MoveResult CopyAcross(const fs::path& from, const fs::path& to) {
  MoveResult r;
  const fs::path staging = StagingFor(to);
  std::error_code ec;
  fs::copy(from, staging, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (!ec) ec = SyncTree(staging);
  if (!ec) {
    // rename(2) replaces an empty folder; SDL has usually created the new one already.
    if (std::rename(staging.c_str(), to.c_str()) != 0) ec = std::error_code(errno, std::generic_category());
  }
  if (ec) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    r.outcome = MoveOutcome::Failed;
    r.message = "could not copy the data folder " + Quote(from) + " to " + Quote(to) + ": " + ec.message() +
                "; this run uses the old folder, and the next start tries again";
    return r;
  }
  SyncPath(to.parent_path(), true);
  fs::remove_all(from, ec);
  r.outcome = MoveOutcome::Moved;
  r.message = "moved the data folder " + Quote(from) + " to " + Quote(to);
  if (ec) r.message += " (the old folder could not be removed completely: " + ec.message() + "; it can be deleted)";
  return r;
}

}  // namespace

std::string UserDataFolder(std::string& error) {
  char* raw = SDL_GetPrefPath(kDataOrganisation, kDataApplication);
  if (!raw) {
    error = SDL_GetError();
    if (error.empty()) error = "the system gives no per-user data folder";
    return {};
  }
  std::string dir = raw;
  SDL_free(raw);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string OldDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/swingcut";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/swingcut";
  return {};
}

MoveResult MoveDataFolder(const fs::path& from, const fs::path& to, MoveMethod method) {
  MoveResult r;
  std::error_code ec;
  if (from.empty() || !fs::is_directory(from, ec) || !HasEntries(from)) return r;
  if (fs::equivalent(from, to, ec)) return r;
  const fs::path a = fs::weakly_canonical(from, ec), b = fs::weakly_canonical(to, ec);
  const auto [mismatch, rest] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (mismatch == a.end()) {
    // The new folder inside the old one: a move would swallow itself.
    r.outcome = MoveOutcome::KeptBoth;
    r.message = "the data folder " + Quote(to) + " lies inside the old one " + Quote(from) + "; nothing was moved";
    return r;
  }
  if (HasEntries(to)) {
    r.outcome = MoveOutcome::KeptBoth;
    r.message = "both the data folder " + Quote(to) + " and the old one " + Quote(from) +
                " hold saved data; the game uses the first and leaves the old one as it is (delete it, or move its "
                "files over by hand to play on from there)";
    return r;
  }
  // A staging folder is only ever left by a copy that stopped half-way; the old folder is still
  // complete, so the partial copy goes, whichever way this move goes.
  fs::remove_all(StagingFor(to), ec);
  fs::create_directories(to.parent_path(), ec);
  if (method == MoveMethod::RenameFirst) {
    if (std::rename(from.c_str(), to.c_str()) == 0) {
      SyncPath(to.parent_path(), true);
      SyncPath(from.parent_path(), true);
      r.outcome = MoveOutcome::Moved;
      r.message = "moved the data folder " + Quote(from) + " to " + Quote(to);
      return r;
    }
    if (errno != EXDEV) {
      r.outcome = MoveOutcome::Failed;
      r.message = "could not move the data folder " + Quote(from) + " to " + Quote(to) + ": " + std::strerror(errno) +
                  "; this run uses the old folder, and the next start tries again";
      return r;
    }
  }
  return CopyAcross(from, to);
}

DataFolderChoice ChooseDataFolder() {
  DataFolderChoice c;
  c.dir = UserDataFolder(c.error);
  if (c.dir.empty()) return c;
  c.move = MoveDataFolder(OldDataFolder(), c.dir);
  if (c.move.outcome == MoveOutcome::Failed) c.dir = OldDataFolder();
  return c;
}

}  // namespace app
