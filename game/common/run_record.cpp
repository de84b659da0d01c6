/*
 * Keeps the run's levels and events in one Record held by the run state. BeginLevel appends an
 * entry, and from then until Reset the last entry is the current one, which Current hands out for
 * callers to write into. Marking it won stops its frame count but leaves it current.
 */
#include "game/common/run_record.h"

#include "engine/core/log.h"
#include "engine/core/run_state.h"

namespace game {

namespace {

struct Record {
  std::vector<LevelEntry> levels;
  std::vector<EventEntry> events;
  // True only while levels is non-empty, which is what makes the unchecked back() calls below
  // valid.
  bool hasCurrent = false;
  LevelEntry scratch;
};

Record& R() { return engine::RunState<Record>(); }

}  // namespace

LevelEntry& RunRecord::BeginLevel(int level, int mapId) {
  Record& r = R();
  r.levels.push_back(LevelEntry{.level = level, .mapId = mapId});
  r.hasCurrent = true;
  // The reference points into the vector, so the next BeginLevel may invalidate it; fetch it again
  // through Current instead of keeping it.
  return r.levels.back();
}

LevelEntry& RunRecord::Current() {
  Record& r = R();
  if (!r.hasCurrent) {
    engine::LogError("RunRecord::Current: no level was begun; call RunRecord::BeginLevel when the level is set up");
    // Cleared on each call, so counts written without a level never build up.
    r.scratch = LevelEntry{};
    return r.scratch;
  }
  return r.levels.back();
}

bool RunRecord::HasCurrent() { return R().hasCurrent; }

// Testing hasCurrent first keeps a query made before any level from logging Current's error.
bool RunRecord::InFinale() { return R().hasCurrent && Current().finale && !Current().won; }

void RunRecord::WinLevel() {
  if (HasCurrent()) Current().won = true;
}

int RunRecord::WonLevels() {
  int n = 0;
  for (const LevelEntry& e : R().levels) n += e.won ? 1 : 0;
  return n;
}

void RunRecord::AddEvent(std::string service, std::string fieldsJson) {
  R().events.push_back(EventEntry{std::move(service), std::move(fieldsJson)});
}

const std::vector<LevelEntry>& RunRecord::Levels() { return R().levels; }
const std::vector<EventEntry>& RunRecord::Events() { return R().events; }

void RunRecord::CountFrame(double dt) {
  Record& r = R();
  // A win freezes frames and seconds; a lost level goes on counting until the next BeginLevel or
  // Reset.
  if (!r.hasCurrent || r.levels.back().won) return;
  r.levels.back().frames += 1;
  r.levels.back().seconds += dt;
}

void RunRecord::Reset() {
  Record& r = R();
  r.levels.clear();
  r.events.clear();
  r.hasCurrent = false;
}

}  // namespace game
