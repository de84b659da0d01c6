#pragma once
// The player's data folder (preference store and analytics outboxes) when --data-dir is not given:
// SDL's per-user folder for this game, $XDG_DATA_HOME/SwingCutTeam/SwingCut (or
// ~/.local/share/SwingCutTeam/SwingCut).
//
// Earlier versions kept the data in $XDG_DATA_HOME/swingcut (~/.local/share/swingcut). On the first
// start that finds such a folder, its whole content moves into the new one, so no saved level, money
// or unlock is lost. The move never mixes two folders' data and never leaves a half-filled new folder:
//  - a rename when both are on one file system (atomic);
//  - otherwise a copy into a staging folder beside the new one, synced, renamed into place, and only
//    then the old folder removed (a crash leaves the old folder complete, or the new one complete);
//  - when the new folder already holds anything, nothing moves: the old folder stays where it is and
//    a log line names both, so the player can choose;
//  - when the move fails, this run uses the old folder and the next start tries again.
#include <filesystem>
#include <string>

namespace app {

inline constexpr const char* kDataOrganisation = "SwingCutTeam";
inline constexpr const char* kDataApplication = "SwingCut";

// SDL's per-user folder for the names above, created when missing; empty (and `error` says why)
// when the system gives none (neither XDG_DATA_HOME nor HOME is set).
std::string UserDataFolder(std::string& error);

// The folder of earlier versions, worked out from XDG_DATA_HOME and HOME as they did; empty when
// neither is set.
std::string OldDataFolder();

enum class MoveOutcome {
  NothingToMove,  // no old folder, or an empty one
  Moved,          // the old content is now in the new folder and the old folder is gone
  KeptBoth,       // the new folder already held data: nothing moved
  Failed,         // nothing usable moved; the old folder is intact
};

enum class MoveMethod {
  RenameFirst,  // rename, and copy only when the folders are on different file systems
  CopyOnly,     // always copy (what a move across file systems does; tests use it)
};

struct MoveResult {
  MoveOutcome outcome = MoveOutcome::NothingToMove;
  std::string message;  // for the log; empty when nothing was to move
};

MoveResult MoveDataFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                          MoveMethod method = MoveMethod::RenameFirst);

struct DataFolderChoice {
  std::string dir;  // empty: no folder could be found (see error)
  std::string error;
  MoveResult move;
};

// The user's data folder with the old one moved into it (see above); on a failed move, the old one.
DataFolderChoice ChooseDataFolder();

}  // namespace app
