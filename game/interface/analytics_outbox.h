#pragma once
// One analytics service's outbox on disk: its events waiting for the collector, oldest first, as
// JSON lines in the data folder. Each event line carries its sequence number ("seq", unique and
// rising per install across both services); an optional first line {"dropped":N} counts the
// events this outbox has ever had to drop for room.
//
// Durability: an event is appended and flushed as one write, so a killed game leaves whole lines
// (a torn last line from a power cut is skipped with a log line). Every rewrite (a trim, removing
// acknowledged events, emptying) writes a new file, syncs it and renames it over the old one: a
// crash at any moment leaves the old content or the new, never a mix.
//
// The cap: appending past `capBytes` drops the oldest events first (the newest are what the
// collector has not seen yet) and adds them to the dropped count; an event larger than the
// whole cap is dropped itself. A file found far past the cap (damaged) is read from its newest
// cap's worth of bytes only, so its size never decides the game's memory or start-up time.
//
// Without a file name the outbox lives in memory only; a file that cannot be written says so once
// in the log and keeps the events in memory from then on.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace game {

struct OutboxEvent {
  int64_t seq = 0;
  std::string line;  // the stored JSON text, "seq" included
};

class AnalyticsOutbox {
 public:
  static constexpr size_t kDefaultCapBytes = 64 * 1024;
  // Room past the cap for the {"dropped":N} line and a last event in a file that is whole.
  static constexpr size_t kHeaderSlackBytes = 4096;

  // Reads what an earlier run left: events with a sequence number up to `retiredSeq` were
  // acknowledged (or thrown away) already and are dropped from the file.
  void Open(std::string file, size_t capBytes, int64_t retiredSeq);
  // `line` is a JSON object's text without "seq"; the stored line starts with it.
  void Append(int64_t seq, const std::string& line);
  // Numbers the events an earlier version of the game wrote without numbers, from `nextSeq` on,
  // and returns the next free number. Called once both outboxes are open, so numbers stay unique.
  int64_t NumberUnnumbered(int64_t nextSeq);
  // Forgets the events up to `seq` (the collector has them).
  void RemoveThrough(int64_t seq);
  // Forgets every event (the dropped count stays: it is the install's history).
  void Clear();

  const std::deque<OutboxEvent>& events() const { return events_; }
  int64_t dropped() const { return dropped_; }
  int64_t maxSeq() const { return maxSeq_; }
  size_t bytes() const { return bytes_; }
  bool failed() const { return failed_; }
  const std::string& file() const { return file_; }

  // The stored form of an event: {"seq":N,…the members of `line`…}.
  static std::string StoredLine(int64_t seq, const std::string& line);

 private:
  bool Rewrite();
  void Fail(const char* what);
  // Drops the oldest events until `size` more bytes fit; true when any went.
  bool MakeRoom(size_t size);

  std::string file_;
  size_t cap_ = kDefaultCapBytes;
  std::deque<OutboxEvent> events_;
  std::vector<std::string> unnumbered_;  // whole events from before numbering, oldest first
  size_t bytes_ = 0;                     // the lines' bytes, newlines included, header not
  int64_t dropped_ = 0;
  int64_t maxSeq_ = 0;
  bool failed_ = false;
};

}  // namespace game
