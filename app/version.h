#pragma once
// The game's version and the kind of build, as `swingcut --version` prints them and the run report
// carries them. The version is set once, in the top-level CMakeLists.txt (project VERSION).
#include <string>

namespace app {

// "1.0.0"
const char* Version();
// The CMake build type ("Release", "Debug", "RelWithDebInfo" …); "unspecified" when none was given.
// Sanitizer builds say so ("RelWithDebInfo, address and undefined-behaviour sanitizers").
std::string BuildType();
// "swingcut 1.0.0 (Release)"
std::string VersionLine();

}  // namespace app
