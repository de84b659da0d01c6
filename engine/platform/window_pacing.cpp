#include "engine/platform/window_pacing.h"

#include "engine/core/app_state.h"

namespace engine {

namespace {
// The running app's (see app_state.h): a run that ended at rest never holds the next one back.
struct WindowRest {
  bool atRest = false;
};
}  // namespace

void SetWindowScreenStatic(bool isStatic) { AppState<WindowRest>().atRest = isStatic; }
bool WindowScreenStatic() { return AppState<WindowRest>().atRest; }

}  // namespace engine
