// Where the game finds its assets without --assets: beside the installed executable
// (PREFIX/share/swingcut/assets for PREFIX/bin/swingcut, wherever PREFIX is), then the path compiled
// in; when neither holds them, the choice is empty and names both places.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/assets_location.h"
#include "tests/engine/core/temp_assets.h"

namespace {

namespace fs = std::filesystem;

TEST(AssetsLocation, InstalledFirstThenCompiledInThenNothing) {
  struct Case {
    const char* name;
    bool installed;      // PREFIX/share/swingcut/assets/Scenes exists
    bool compiledIn;     // the compiled-in folder has Scenes/
    const char* chosen;  // "installed", "compiled", ""
    size_t tried;
  };
  const std::vector<Case> cases = {
      {"both", true, true, "installed", 1},
      {"installed only", true, false, "installed", 1},
      {"build tree", false, true, "compiled", 2},
      {"neither", false, false, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir root;
    const fs::path prefix = fs::path(root.path()) / "opt/game";
    fs::create_directories(prefix / "bin");
    const fs::path installed = prefix / "share/swingcut/assets";
    const fs::path compiled = fs::path(root.path()) / "src/assets";
    fs::create_directories(installed);  // a folder without Scenes/ is not the assets
    fs::create_directories(compiled);
    if (c.installed) fs::create_directories(installed / "Scenes");
    if (c.compiledIn) fs::create_directories(compiled / "Scenes");

    app::AssetsChoice choice = app::FindAssets(prefix / "bin", compiled.string());
    const std::string want = std::string(c.chosen) == "installed"  ? installed.string()
                             : std::string(c.chosen) == "compiled" ? compiled.string()
                                                                   : std::string();
    EXPECT_EQ(choice.dir, want);
    ASSERT_EQ(choice.tried.size(), c.tried);
    EXPECT_EQ(choice.tried.front(), installed.string());
    if (c.tried > 1) {
      EXPECT_EQ(choice.tried[1], compiled.string());
    }
  }
}

TEST(AssetsLocation, TheRunningExecutablesFolderIsFound) {
  // The test binary's own folder: /proc/self/exe resolves whatever argv0 says.
  const fs::path dir = app::ExecutableDir("no-such-name");
  EXPECT_TRUE(fs::is_directory(dir)) << dir;
  EXPECT_TRUE(fs::exists(dir / "test_app")) << dir;
}

}  // namespace
