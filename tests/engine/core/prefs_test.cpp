/*
 * Tests the preference store against a real directory: values surviving a save and reload, a
 * damaged file being set aside, and a writer process killed while saving. Each check of what
 * reached the disk opens a second store on the same directory, since the first could answer from
 * memory. Changes count as stored only after Save.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "temp_assets.h"

using namespace engine;

namespace {

TEST(Prefs, TypedValuesDefaultsDeleteAndSave) {
  testing_support::TempDir dir;
  {
    // Scoped so that this store is gone before the next one reads the file.
    PrefStore s(dir.path());
    EXPECT_EQ(s.GetInt("Level", 1), 1);
    s.SetInt("Level", 4);
    s.SetFloat("Volume", 0.5f);
    s.SetString("data_center", R"({"keys":["Money"],"values":[37]})");
    s.SetString("名字", "刀客");
    EXPECT_EQ(s.GetFloat("Level", -1), -1) << "a value of another kind reads as the default";
    s.SetInt("gone", 1);
    s.DeleteKey("gone");
    ASSERT_TRUE(s.Save());
  }
  PrefStore again(dir.path());
  EXPECT_EQ(again.GetInt("Level"), 4);
  EXPECT_FLOAT_EQ(again.GetFloat("Volume"), 0.5f);
  EXPECT_EQ(again.GetString("data_center"), R"({"keys":["Money"],"values":[37]})");
  EXPECT_EQ(again.GetString("名字"), "刀客");
  EXPECT_FALSE(again.HasKey("gone"));
  again.DeleteAll();
  again.Save();
  EXPECT_FALSE(PrefStore(dir.path()).HasKey("Level"));
}

TEST(Prefs, ADamagedFileIsMovedAsideReportedAndNeverOverwritten) {
  testing_support::TempDir dir;
  // The text breaks off after "Money", so it does not parse as a whole. Even the intact Level
  // entry is lost and reads as the default 1, not 3.
  const std::string damaged = R"({"entries": {"Level": {"int": 3}, "Money": )";
  dir.Write("prefs.json", damaged);
  LogCapture log;
  PrefStore s(dir.path());
  EXPECT_EQ(s.GetInt("Level", 1), 1);
  std::string aside;
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) aside = e.path().filename().string();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(dir.Read(aside), damaged);
  EXPECT_TRUE(log.Contains(s.file()));
  EXPECT_TRUE(log.Contains(aside));
  s.SetInt("Level", 2);
  // Writes a new prefs.json; the file set aside must keep its old content.
  s.Save();
  EXPECT_EQ(dir.Read(aside), damaged);
}

// A child process flushes versions 1, 2, 3, … until it is killed; whatever moment the kill lands,
// the file reads back as one whole version.
TEST(Prefs, SurvivesAWriterKilledAtRandomMomentsDuringFlushes) {
  testing_support::TempDir dir;
  // The fixed seed repeats the number of flushes waited for, but the exact moment of each kill
  // still varies with scheduling.
  Rng rng(7);
  for (int round = 0; round < 40; ++round) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipefd[0]);
      SetLogEcho(false);
      PrefStore s(dir.path());
      // Continues from the version an earlier round left behind, so the directory is reused across
      // all rounds.
      int base = s.GetInt("version", 0);
      for (int v = base + 1;; ++v) {
        s.SetInt("version", v);
        // Several entries that must agree with each other: a torn write would mix versions.
        for (int k = 0; k < 20; ++k)
          s.SetString("payload" + std::to_string(k), std::string(200, static_cast<char>('a' + v % 26)));
        char b = 1;
        // The byte goes out just before Save, so a parent that reacts to it tends to strike during
        // the flush. _exit leaves without running the exit handlers inherited from the test
        // process.
        if (write(pipefd[1], &b, 1) != 1) _exit(1);
        s.Save();
      }
    }
    // The parent must drop its own write end, or read would block forever if the child died early
    // instead of reporting the end of the pipe.
    close(pipefd[1]);
    int waitFor = rng.Range(1, 6);
    char b;
    for (int i = 0; i < waitFor; ++i)
      if (read(pipefd[0], &b, 1) != 1) break;
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing can still be writing when the file is
    // checked.
    waitpid(pid, &status, 0);
    close(pipefd[0]);

    LogCapture log;
    PrefStore check(dir.path());
    ASSERT_EQ(log.Errors(), 0) << "round " << round << ": the file was torn";
    int v = check.GetInt("version", 0);
    if (v == 0) continue;  // killed before the first flush finished
    // The same formula the child used: version 27 gives 27 % 26 = 1, the letter b. A payload with
    // another letter would belong to a different version.
    char expected = static_cast<char>('a' + v % 26);
    for (int k = 0; k < 20; ++k)
      ASSERT_EQ(check.GetString("payload" + std::to_string(k)), std::string(200, expected)) << "round " << round;
  }
}

}  // namespace
