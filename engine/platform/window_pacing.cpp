#include "engine/platform/window_pacing.h"

#include "engine/core/run_state.h"

namespace engine {

namespace {
// The running app's (see run_state.h): a run that ended at rest never holds the next one back.
struct WindowRest {
  bool atRest = false;
};
}  // namespace

void SetWindowScreenStatic(bool isStatic) { RunState<WindowRest>().atRest = isStatic; }
bool WindowScreenStatic() { return RunState<WindowRest>().atRest; }

}  // namespace engine
