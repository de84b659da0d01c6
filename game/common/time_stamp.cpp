/*
 * Reads time through a clock kept in the run state and turns a time point into a tick stamp or a
 * log text. Both converters take the time as an argument, so only Now depends on the replaced
 * clock.
 */
#include "game/common/time_stamp.h"

#include <ctime>

#include "engine/core/run_state.h"

namespace game {

namespace {
struct ClockState {
  std::function<WallTime()> clock;
};
// Ticks of 100 ns from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr uint64_t kLocalMark = 0x8000000000000000ULL;
}  // namespace

WallTime Now() {
  const auto& clock = engine::RunState<ClockState>().clock;
  // An empty std::function tests false, which is how the system clock comes back.
  return clock ? clock() : std::chrono::system_clock::now();
}

void SetClock(std::function<WallTime()> clock) { engine::RunState<ClockState>().clock = std::move(clock); }

int64_t LocalTimeStamp(WallTime t) {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
  int64_t ticks = kUnixEpochTicks + std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count();
  // The OR is done unsigned because the mark is the sign bit: 1970-01-01 UTC, 621355968000000000
  // ticks, becomes -8602016068854775808.
  return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalMark);
}

std::string LocalDateText(WallTime t) {
  std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&s, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace game
