// Every path the game reads, asked about without throwing: a loop of symbolic links, a folder
// where a file belongs, a link to nothing. std::filesystem's plain calls threw on a loop
// ("Too many levels of symbolic links") past every loader, and the game aborted; each is now one
// error line naming the path, and the read fails or falls back as for any damaged file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/app.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/path_check.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "temp_assets.h"
#include "tests/engine/core/log_match.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Two links that point at each other: the loop the system refuses to follow.
void MakeLoop(const std::string& path) {
  const std::string other = path + ".other";
  ASSERT_EQ(::symlink(other.c_str(), path.c_str()), 0);
  ASSERT_EQ(::symlink(path.c_str(), other.c_str()), 0);
}

TEST(ReadPaths, EachKindOfEntryIsToldApartWithASentence) {
  testing_support::TempDir dir;
  const std::string d = dir.path();
  dir.Write("file.txt", "x");
  fs::create_directories(d + "/folder");
  MakeLoop(d + "/loop");
  ASSERT_EQ(::symlink((d + "/nothing").c_str(), (d + "/dangling").c_str()), 0);
  ASSERT_EQ(::mkfifo((d + "/pipe").c_str(), 0644), 0);
  struct Case {
    std::string path;
    PathKind kind;
    std::string fileProblem;
    std::string folderProblem;
  };
  const Case cases[] = {
      {d + "/file.txt", PathKind::File, "", "is a file, not a folder"},
      {d + "/folder", PathKind::Folder, "is a folder, not a file", ""},
      {d + "/loop", PathKind::Broken, "is a loop of symbolic links", "is a loop of symbolic links"},
      {d + "/loop/inside", PathKind::Broken, "is a loop of symbolic links", "is a loop of symbolic links"},
      {d + "/missing", PathKind::Missing, "does not exist", "does not exist"},
      {d + "/file.txt/below", PathKind::Missing, "a part of the path is a file", "a part of the path is a file"},
      {d + "/dangling", PathKind::Missing, "is a symbolic link to nothing", "is a symbolic link to nothing"},
      {d + "/pipe", PathKind::Other, "is not a regular file", "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(InspectPath(c.path).kind, c.kind);
    const std::string file = FileProblem(c.path), folder = FolderProblem(c.path);
    if (c.fileProblem.empty()) {
      EXPECT_EQ(file, "");
    } else {
      EXPECT_NE(file.find(c.fileProblem), std::string::npos) << file;
    }
    if (c.folderProblem.empty()) {
      EXPECT_EQ(folder, "");
    } else {
      EXPECT_NE(folder.find(c.folderProblem), std::string::npos) << folder;
    }
  }
  std::string text, error;
  EXPECT_FALSE(ReadWholeFile(d + "/loop", text, error));
  EXPECT_EQ(error, "is a loop of symbolic links");
}

// Resources under a loop or a folder of their name: the load fails naming the file, where
// looking the file up used to throw.
TEST(ReadPaths, AResourceBehindALoopOrAFolderFailsNamingTheFile) {
  testing_support::TempDir dir;
  const std::string d = dir.path();
  fs::create_directories(d + "/Prefab");
  MakeLoop(d + "/Prefab/Looped.json");
  fs::create_directories(d + "/Prefab/Folder.json");
  MakeLoop(d + "/game_data.json");
  MakeLoop(d + "/Looped");  // a whole folder of resources
  AppConfig cfg;
  cfg.assetsDir = d;
  App app(cfg);
  struct Case {
    const char* path;
    std::string file;
    const char* problem;
  };
  const Case cases[] = {
      {"Prefab/Looped", d + "/Prefab/Looped.json", "is a loop of symbolic links"},
      {"Prefab/Folder", d + "/Prefab/Folder.json", "is a folder, not a file"},
      {"Looped/Inside", d + "/Looped/Inside.json", "is a loop of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_EQ(app.resources().Load<Template>(c.path), nullptr);
    EXPECT_TRUE(testing_support::AnErrorHas(log, {c.file, c.problem}));
  }
  LogCapture log;
  EXPECT_EQ(app.resources().Load<TextAsset>("game_data"), nullptr);
  EXPECT_TRUE(testing_support::AnErrorHas(log, {d + "/game_data.json", "is a loop of symbolic links"}));
  EXPECT_FALSE(app.resources().Exists("game_data.json"));

  // A scene file behind a loop, and a scenes folder that is one.
  MakeLoop(d + "/Scenes");
  LogCapture scenes;
  EXPECT_FALSE(app.LoadSceneNow("Launch"));
  EXPECT_TRUE(testing_support::AnErrorHas(scenes, {d + "/Scenes/Launch.json", "is a loop of symbolic links"}));
}

// The save file as a loop, or as a folder: kept aside like any damaged store, and the game starts
// from defaults and saves again.
TEST(ReadPaths, ASaveFileThatCannotBeReadIsKeptAsideAndTheStoreStartsFresh) {
  for (const bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "a loop of symbolic links" : "a folder");
    testing_support::TempDir dir;
    const std::string store = dir.path() + "/prefs.json";
    if (loop) {
      MakeLoop(store);
    } else {
      fs::create_directories(store + "/inside");
    }
    LogCapture log;
    PrefStore prefs(dir.path());
    EXPECT_TRUE(
        testing_support::AnErrorHas(log, {store, loop ? "is a loop of symbolic links" : "is a folder, not a file",
                                          "kept as"}));
    EXPECT_FALSE(prefs.HasKey("Level"));
    prefs.SetInt("Level", 4);
    EXPECT_TRUE(prefs.Save());
    PrefStore again(dir.path());
    EXPECT_EQ(again.GetInt("Level"), 4);
  }
}

}  // namespace
