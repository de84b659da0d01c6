/*
 * Gives static access to the TimeState of the current App; nothing is cached here, so a value set
 * is seen by the next read.
 */
#include "engine/core/time.h"

#include "engine/core/app.h"
#include "engine/core/log.h"

namespace engine {

float Time::DeltaTime() {
  const TimeState& t = App::Current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return App::Current().time().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return App::Current().time().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  // Written as a negated test so that NaN is rejected along with zero and negative values.
  if (!(seconds > 0)) {
    LogErrorF("SetFixedDeltaTime({}): the step must be positive; kept {}", seconds, FixedDeltaTime());
    return;
  }
  App::Current().time().fixedDeltaTime = seconds;
}
float Time::TimeScale() { return App::Current().time().timeScale; }
// A negative scale is stored as 0, so game time cannot be set to run backwards.
void Time::SetTimeScale(float scale) { App::Current().time().timeScale = scale < 0 ? 0 : scale; }
double Time::Now() { return App::Current().time().time; }
double Time::UnscaledNow() { return App::Current().time().unscaledTime; }
int64_t Time::FrameCount() { return App::Current().time().frameCount; }

}  // namespace engine
