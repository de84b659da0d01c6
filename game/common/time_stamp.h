#pragma once
// The launch marks' time stamps and the clock they read. The clock can be replaced for one run
// (tests), so that stamps and log lines are checked without the wall clock.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace game {

using WallTime = std::chrono::system_clock::time_point;

// The current time: the run's replacement clock when one is set, else the system clock.
WallTime Now();
// Replaces the clock for the current run (an empty function restores the system clock).
void SetClock(std::function<WallTime()> clock);

// The stored form of a local time: the time in UTC as ticks of 100 ns since 0001-01-01, with the
// most significant bit set to mark a local time; so negative, its text starting with "-".
int64_t LocalTimeStamp(WallTime t);
// "YYYY-MM-DD HH:MM:SS" in local time, for log lines.
std::string LocalDateText(WallTime t);

}  // namespace game
