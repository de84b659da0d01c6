#include "engine/platform/window_pacing.h"

namespace engine {

namespace {
bool g_static = false;
}

void SetWindowScreenStatic(bool isStatic) { g_static = isStatic; }
bool WindowScreenStatic() { return g_static; }

}  // namespace engine
