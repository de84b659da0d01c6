/*
 * Shrinks a wanted window size to what the display can hold, and keeps the last window state in a
 * one-line text file. Saving formats the state and loading parses it back, so the two text
 * functions must change together.
 */
#include "engine/platform/window_geometry.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {
// Room left for what the window manager draws around the window (title bar, frame): the usable
// area counts the screen, not the window's client area.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 64;
}  // namespace

WindowSize FitWindow(WindowSize wanted, WindowSize usable) {
  if (wanted.width <= 0 || wanted.height <= 0) return wanted;
  if (usable.width <= 0 || usable.height <= 0) return wanted;
  // The room never drops below the minimum window, so on a tiny display the result can be larger
  // than the usable area.
  const int roomW = std::max(kMinimumWindow.width, usable.width - kFrameWidth);
  const int roomH = std::max(kMinimumWindow.height, usable.height - kFrameHeight);
  if (wanted.width <= roomW && wanted.height <= roomH) return wanted;
  // The tighter axis sets one scale for both, which keeps the shape: 1000 x 2000 in a usable 1920
  // x 1064 has 1904 x 1000 of room, so the scale is 0.5 and the result 500 x 1000.
  const double scale = std::min(static_cast<double>(roomW) / wanted.width, static_cast<double>(roomH) / wanted.height);
  WindowSize fit{static_cast<int>(wanted.width * scale), static_cast<int>(wanted.height * scale)};
  // Raising one axis to the minimum gives up the shape: 400 x 2000 in that same area scales to 200
  // x 1000 and becomes 270 x 1000.
  fit.width = std::max(fit.width, kMinimumWindow.width);
  fit.height = std::max(fit.height, kMinimumWindow.height);
  return fit;
}

std::string FormatWindowState(const WindowState& s) {
  return std::to_string(s.size.width) + " " + std::to_string(s.size.height) + " " +
         (s.fullscreen ? "fullscreen" : "windowed") + "\n";
}

std::optional<WindowState> ParseWindowState(const std::string& text, std::string& error) {
  std::istringstream in(text);
  long long w = 0, h = 0;
  std::string mode, rest;
  // A fourth word makes the text invalid; the trailing newline is skipped as white space.
  if (!(in >> w >> h >> mode) || (in >> rest)) {
    error = "expected \"WIDTH HEIGHT windowed\" or \"WIDTH HEIGHT fullscreen\"";
    return std::nullopt;
  }
  if (mode != "windowed" && mode != "fullscreen") {
    error = "the third word must be windowed or fullscreen, not \"" + mode + "\"";
    return std::nullopt;
  }
  constexpr long long kLargest = 16384;  // beyond any display SDL can open a window on
  // Compared as long long, so a number too big for int is refused before the casts below.
  if (w < kMinimumWindow.width || h < kMinimumWindow.height || w > kLargest || h > kLargest) {
    error = "the size " + std::to_string(w) + " x " + std::to_string(h) + " is outside " +
            std::to_string(kMinimumWindow.width) + " x " + std::to_string(kMinimumWindow.height) + " … " +
            std::to_string(kLargest) + " x " + std::to_string(kLargest);
    return std::nullopt;
  }
  return WindowState{{static_cast<int>(w), static_cast<int>(h)}, mode == "fullscreen"};
}

std::optional<WindowState> LoadWindowState(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  auto state = ParseWindowState(text.str(), error);
  if (!state)
    LogWarnF("platform: the window size in {} is not used: {}; the window fits the screen instead", path, error);
  return state;
}

bool SaveWindowState(const std::string& path, const WindowState& state) {
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << FormatWindowState(state);
    // Flushing brings out a failed open as well as a failed write while the old file is still
    // untouched. The stream closes with this block, ahead of the rename.
    if (!out.flush()) {
      LogWarnF("platform: the window size cannot be written to {}; the next start fits the screen again", temp);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    LogWarnF("platform: the window size cannot be kept in {}: {}", path, ec.message());
    // This call overwrites ec, so the rename's message has to be logged first.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
