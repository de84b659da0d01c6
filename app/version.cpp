#include "app/version.h"

// Only this file sees the definitions, so a version bump recompiles one file.
#ifndef SC_VERSION
#error "SC_VERSION comes from the build (app/CMakeLists.txt)"
#endif
#ifndef SC_BUILD_TYPE
#define SC_BUILD_TYPE ""
#endif

namespace app {

const char* Version() { return SC_VERSION; }

std::string BuildType() {
  std::string type = SC_BUILD_TYPE;
  if (type.empty()) type = "unspecified";
#if defined(SC_SANITIZED)
  type += ", address and undefined-behaviour sanitizers";
#endif
  return type;
}

std::string VersionLine() { return std::string("swingcut ") + Version() + " (" + BuildType() + ")"; }

}  // namespace app
