#pragma once
// Where a desktop window goes and how big it is: the fit of a portrait window to the display's
// usable area (the screen less panels and docks), and the size remembered between runs.
//
// The remembered state is one line of text, "WIDTH HEIGHT windowed|fullscreen", in a file of the
// data folder; a file that cannot be read as that is reported and ignored (the window then fits
// the display afresh), never a reason not to start.
#include <optional>
#include <string>

namespace engine {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

struct WindowState {
  WindowSize size;  // the windowed size, also while fullscreen
  bool fullscreen = false;
  bool operator==(const WindowState&) const = default;
};

// The smallest window that still plays: below this the interface's text cannot be read.
constexpr WindowSize kMinimumWindow{270, 480};

// `wanted` when it fits in `usable` with room for the window's title bar and frame; otherwise the
// largest size of the same shape that does (never below kMinimumWindow). An unknown usable area
// (0 × 0) leaves `wanted` as it is.
WindowSize FitWindow(WindowSize wanted, WindowSize usable);

std::string FormatWindowState(const WindowState& state);
// Empty with `error` set when `text` is not a window state (or names a size below the minimum).
std::optional<WindowState> ParseWindowState(const std::string& text, std::string& error);

// Reads `path`; a missing file is quietly empty, a damaged one is empty with a warning naming it.
std::optional<WindowState> LoadWindowState(const std::string& path);
// Writes `path` through a new file renamed over the old one; false (and a warning) on failure.
bool SaveWindowState(const std::string& path, const WindowState& state);

}  // namespace engine
