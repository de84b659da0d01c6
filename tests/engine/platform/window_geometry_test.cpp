/*
 * Covers how a window's size is chosen and remembered between runs. FitWindow shrinks a wanted
 * size to a screen's usable area, and a WindowState goes through text and through a file and must
 * come back equal. Damaged text is refused with a reason, and file trouble is logged as a warning,
 * except that a file not there yet stays silent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/window_geometry.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(WindowFit, APortraitWindowShrinksToTheUsableAreaKeepingItsShape) {
  struct Case {
    const char* screen;
    WindowSize wanted, usable, expected;
  };
  // The first row leaves 64 pixels of the 1048 free, so 984 high; the width is 984 * 720 / 1280 =
  // 553.5, cut to 553.
  const Case cases[] = {
      // 1080p less a 32-pixel panel: 1048 high less the title bar's room, 9:16.
      {"1920x1080 with a panel", {720, 1280}, {1920, 1048}, {553, 984}},
      {"1366x768 laptop", {720, 1280}, {1366, 740}, {380, 676}},
      {"a tall screen fits the whole window", {720, 1280}, {1600, 1400}, {720, 1280}},
      {"a remembered size that fits stays", {500, 900}, {1920, 1048}, {500, 900}},
      {"a remembered landscape size keeps its shape", {1600, 900}, {1280, 720}, {1166, 656}},
      {"never below the smallest playable window", {720, 1280}, {300, 400}, {270, 480}},
      {"an unknown screen leaves the size alone", {720, 1280}, {0, 0}, {720, 1280}},
  };
  for (const Case& c : cases) {
    const WindowSize got = FitWindow(c.wanted, c.usable);
    EXPECT_EQ(got, c.expected) << c.screen << ": got " << got.width << " x " << got.height;
    // Skips the unknown screen, which has no area to fit, and the smallest window, whose 480
    // height is larger than the 400 usable.
    if (c.usable.width > 0 && c.expected.width > kMinimumWindow.width) {
      EXPECT_LE(got.height, c.usable.height) << c.screen;
      // Whole pixels bend the shape slightly: 553 / 984 is 0.5620 against 0.5625.
      EXPECT_NEAR(static_cast<double>(got.width) / got.height, static_cast<double>(c.wanted.width) / c.wanted.height,
                  0.01)
          << c.screen;
    }
  }
}

TEST(WindowState, ReadsBackWhatItWritesAndRefusesDamagedText) {
  for (const WindowState& s : {WindowState{{553, 984}, false}, WindowState{{720, 1280}, true}}) {
    std::string error;
    const auto back = ParseWindowState(FormatWindowState(s), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, s);
  }
  struct Bad {
    const char* text;
    const char* says;
  };
  // A negative or oversized number still reads as a number, so it is refused for its range and not
  // for its form.
  const Bad bad[] = {
      {"", "expected"},
      {"553 984", "expected"},
      {"553 984 maximised", "windowed or fullscreen"},
      {"553 984 windowed extra", "expected"},
      {"10 20 windowed", "outside"},
      {"99999 984 windowed", "outside"},
      {"-553 984 windowed", "outside"},
      {"abc 984 windowed", "expected"},
  };
  for (const Bad& b : bad) {
    std::string error;
    EXPECT_FALSE(ParseWindowState(b.text, error)) << b.text;
    EXPECT_NE(error.find(b.says), std::string::npos) << b.text << " -> " << error;
  }
}

TEST(WindowState, AMissingFileIsQuietADamagedOneIsNamedAndASavedOneComesBack) {
  const fs::path dir = fs::temp_directory_path() / "sc_window_state_test";
  // A failed ASSERT leaves the test before the cleanup at its end, so an earlier run's file could
  // still be here and spoil the missing-file check.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "window.txt").string();
  {
    LogCapture log;
    EXPECT_FALSE(LoadWindowState(path));
    EXPECT_TRUE(log.Lines().empty());
  }
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load.
  std::ofstream(path) << "garbage";
  {
    LogCapture log;
    EXPECT_FALSE(LoadWindowState(path));
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_TRUE(log.Contains(path)) << "the line names the file";
  }
  ASSERT_TRUE(SaveWindowState(path, {{600, 1000}, true}));
  EXPECT_FALSE(fs::exists(path + ".new"));
  const auto back = LoadWindowState(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, (WindowState{{600, 1000}, true}));
  {
    // The parent directory does not exist, so the save must return false and warn once.
    LogCapture log;
    EXPECT_FALSE(SaveWindowState((dir / "missing" / "window.txt").string(), {{600, 1000}, false}));
    EXPECT_EQ(log.Warnings(), 1);
  }
  fs::remove_all(dir);
}

}  // namespace
