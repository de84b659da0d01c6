// The player's data folder: SDL's per-user folder for the game, with the folder of earlier versions
// moved into it on the first start. Whatever state the two folders are in, nothing saved is lost:
// the content arrives whole or stays where it was, and two folders' data are never mixed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "engine/core/prefs.h"
#include "tests/engine/core/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Every regular file under `dir`, relative path -> content.
std::map<std::string, std::string> Files(const fs::path& dir) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  // A missing folder gives an empty map, the same as an empty folder, so tests that care about the
  // difference check fs::exists as well. The error_code overload keeps the check itself from
  // throwing.
  if (!fs::is_directory(dir, ec)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      // Keys are relative, such as "sub/nested.txt", so the listings of two different folders
      // compare equal when their files do. Empty subfolders leave no trace in the map.
      out[fs::relative(e.path(), dir).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  return out;
}

// One file sits in a subfolder, so a move that handles only the top level fails the comparisons.
const std::map<std::string, std::string> kOldContent = {
    {"prefs.json", R"({"entries":{"Level":{"int":3}}})"},
    {"analytics_progression.jsonl", "{\"event\":\"start\"}\n"},
    {"sub/nested.txt", "kept"},
};

// `folder` is relative to the temporary root. An empty map writes nothing, so a test that needs an
// empty folder has to create it itself.
void Fill(const TempDir& root, const std::string& folder, const std::map<std::string, std::string>& files) {
  for (const auto& [name, text] : files) root.Write(folder + "/" + name, text);
}

// One starting state and the outcome expected from it. `oldExists` with an empty `old` is an empty
// folder, which is a different state from no folder at all.
struct MoveCase {
  const char* name;
  bool oldExists;
  std::map<std::string, std::string> old;                   // content of the old folder
  std::optional<std::map<std::string, std::string>> fresh;  // the new folder: absent, or with this content
  bool staleStaging;                                        // a staging folder left by a move that stopped half-way
  app::MoveOutcome outcome;
};

TEST(DataFolderMove, EveryStartingStateEndsWithTheDataWholeInOnePlace) {
  const std::vector<MoveCase> cases = {
      {"old only", true, kOldContent, std::nullopt, false, app::MoveOutcome::Moved},
      {"old, and the new folder SDL just created", true, kOldContent, std::map<std::string, std::string>{}, false,
       app::MoveOutcome::Moved},
      {"old, and a half-finished earlier copy", true, kOldContent, std::map<std::string, std::string>{}, true,
       app::MoveOutcome::Moved},
      {"no old folder", false, {}, std::map<std::string, std::string>{}, false, app::MoveOutcome::NothingToMove},
      {"an empty old folder", true, {}, std::nullopt, false, app::MoveOutcome::NothingToMove},
      {"both hold data", true, kOldContent,
       std::map<std::string, std::string>{{"prefs.json", R"({"entries":{"Level":{"int":9}}})"}}, false,
       app::MoveOutcome::KeptBoth},
  };
  // Both methods have to end in the same state for every row, so the table runs twice, each time
  // in a new temporary root.
  for (app::MoveMethod method : {app::MoveMethod::RenameFirst, app::MoveMethod::CopyOnly}) {
    for (const MoveCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (method == app::MoveMethod::CopyOnly ? " (copy)" : " (rename)"));
      TempDir root;
      const fs::path from = fs::path(root.path()) / "share/swingcut";
      const fs::path to = fs::path(root.path()) / "share/SwingCutTeam/SwingCut";
      if (c.oldExists) fs::create_directories(from);
      Fill(root, "share/swingcut", c.old);
      // An absent `fresh` leaves the new folder uncreated, while an empty map creates it with
      // nothing inside.
      if (c.fresh) {
        fs::create_directories(to);
        Fill(root, "share/SwingCutTeam/SwingCut", *c.fresh);
      }
      // The leftover holds JSON cut off in the middle. If the move took it over as finished data,
      // prefs.json would differ from the old content and the Moved branch below would fail.
      if (c.staleStaging) root.Write("share/SwingCutTeam/SwingCut.moving/prefs.json", "{\"entries\":{\"Le");

      const app::MoveResult r = app::MoveDataFolder(from, to, method);
      EXPECT_EQ(r.outcome, c.outcome) << r.message;
      switch (c.outcome) {
        case app::MoveOutcome::Moved:
          // Map equality works both ways: a lost file and an extra one both fail. Together with
          // the two checks that follow, it shows that the data is in one place only.
          EXPECT_EQ(Files(to), c.old);
          EXPECT_FALSE(fs::exists(from));
          EXPECT_FALSE(fs::exists(to.string() + ".moving"));
          EXPECT_NE(r.message.find(to.string()), std::string::npos) << r.message;
          break;
        case app::MoveOutcome::KeptBoth:
          // Each folder must keep its own prefs.json, Level 3 in the old one and Level 9 in the
          // new one. A merge in either direction would change one of the maps.
          EXPECT_EQ(Files(from), c.old);
          EXPECT_EQ(Files(to), *c.fresh);
          EXPECT_NE(r.message.find(from.string()), std::string::npos) << r.message;
          EXPECT_NE(r.message.find(to.string()), std::string::npos) << r.message;
          break;
        // In this table only NothingToMove gets here. The folders stay as they were, and the empty
        // message means there is nothing to report.
        default:
          EXPECT_EQ(Files(from), c.old);
          EXPECT_EQ(Files(to), c.fresh.value_or(std::map<std::string, std::string>{}));
          EXPECT_TRUE(r.message.empty()) << r.message;
      }
    }
  }
}

TEST(DataFolderMove, AMoveThatCannotHappenLeavesTheOldFolderWhole) {
  for (app::MoveMethod method : {app::MoveMethod::RenameFirst, app::MoveMethod::CopyOnly}) {
    TempDir root;
    Fill(root, "old", kOldContent);
    // The new folder's parent is a file: neither a rename nor a copy can put anything there.
    root.Write("blocked", "a file, not a folder");
    const fs::path from = fs::path(root.path()) / "old", to = fs::path(root.path()) / "blocked/SwingCut";
    const app::MoveResult r = app::MoveDataFolder(from, to, method);
    EXPECT_EQ(r.outcome, app::MoveOutcome::Failed) << r.message;
    // A failed move must not have removed or changed a single file, whichever method was tried.
    EXPECT_EQ(Files(from), kOldContent);
    EXPECT_NE(r.message.find("uses the old folder"), std::string::npos) << r.message;
  }
}

// Moving a folder into its own subfolder would make it both source and target, so the expected
// answer is to leave everything in place.
TEST(DataFolderMove, ANewFolderInsideTheOldOneIsNotSwallowed) {
  TempDir root;
  Fill(root, "swingcut", kOldContent);
  const fs::path from = fs::path(root.path()) / "swingcut";
  const app::MoveResult r = app::MoveDataFolder(from, from / "SwingCut");
  EXPECT_EQ(r.outcome, app::MoveOutcome::KeptBoth) << r.message;
  // The listing is recursive from the old folder, so it would also reveal files copied into the
  // nested SwingCut folder.
  EXPECT_EQ(Files(from), kOldContent);
}

// Sets environment variables for one test and puts the old values back.
class Environment {
 public:
  // A null `value` unsets the variable. Only the first call for a name records the old value, so
  // setting it twice still restores what was there before the test.
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // The value is copied into a string at once, because the pointer from getenv may stop being
      // valid after setenv or unsetenv.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Runs when the test's scope ends, also after a failed ASSERT returns early, so later tests in
  // the process see the original variables.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  // An empty optional means the variable was not set, which is restored by unsetting it and not by
  // setting an empty string.
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DataFolder, TheFirstStartFindsTheOldLevelAndMoneyInTheNewFolder) {
  TempDir home;
  Environment env;
  env.Set("HOME", home.path().c_str());
  // XDG_DATA_HOME takes precedence over HOME, so a value inherited from the machine would lead the
  // test away from its temporary home.
  env.Set("XDG_DATA_HOME", nullptr);
  const std::string old = home.path() + "/.local/share/swingcut";
  ASSERT_EQ(app::OldDataFolder(), old);
  {
    // The inner scope ends this store before the move, so no open store still refers to the old
    // folder when it goes away.
    engine::PrefStore saved(old);
    saved.SetInt("Level", 3);
    saved.SetString("data_center", R"({"keys":["Money"],"values":[250]})");
    saved.SetString("unlock_2", "true");
    ASSERT_TRUE(saved.Save());
  }

  app::DataFolderChoice first = app::ChooseDataFolder();
  EXPECT_EQ(first.dir, home.path() + "/.local/share/SwingCutTeam/SwingCut");
  EXPECT_EQ(first.move.outcome, app::MoveOutcome::Moved) << first.move.message;
  engine::PrefStore store(first.dir);
  // The fallback 1 differs from the saved 3, so a lost entry cannot pass as a kept one. The
  // "false" fallback for unlock_2 works the same way.
  EXPECT_EQ(store.GetInt("Level", 1), 3);
  EXPECT_EQ(store.GetString("data_center"), R"({"keys":["Money"],"values":[250]})");
  EXPECT_EQ(store.GetString("unlock_2", "false"), "true");
  EXPECT_FALSE(fs::exists(old));

  // The second start has nothing to move and keeps the same folder.
  app::DataFolderChoice second = app::ChooseDataFolder();
  EXPECT_EQ(second.dir, first.dir);
  EXPECT_EQ(second.move.outcome, app::MoveOutcome::NothingToMove);
}

TEST(DataFolder, XdgDataHomeWinsOverHome) {
  TempDir home, xdg;
  Environment env;
  env.Set("HOME", home.path().c_str());
  env.Set("XDG_DATA_HOME", xdg.path().c_str());
  EXPECT_EQ(app::OldDataFolder(), xdg.path() + "/swingcut");
  app::DataFolderChoice c = app::ChooseDataFolder();
  EXPECT_EQ(c.dir, xdg.path() + "/SwingCutTeam/SwingCut");
  // The chosen folder exists afterwards even though there was no old data to move.
  EXPECT_TRUE(fs::is_directory(c.dir));
}

TEST(DataFolder, WithoutHomeThereIsNoFolderAndTheErrorSaysWhy) {
  Environment env;
  env.Set("HOME", nullptr);
  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(app::OldDataFolder(), "");
  // With neither variable set, the choice reports the failure through an empty `dir` and a filled
  // `error`.
  app::DataFolderChoice c = app::ChooseDataFolder();
  EXPECT_EQ(c.dir, "");
  EXPECT_FALSE(c.error.empty());
}

}  // namespace
