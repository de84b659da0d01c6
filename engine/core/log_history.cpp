/*
 * A ring of fixed slots placed by one running count: Remember fills the slot at the count modulo
 * kLogHistoryLines, then raises the count; both readers load the count once and walk the last
 * lines up to it.
 */
#include "engine/core/log_history.h"

#include <atomic>
#include <cstring>

namespace engine {

namespace {

struct Slot {
  char text[kLogHistoryLineBytes];
  size_t size;
};

// Plain storage with a running count: the writer fills a slot, then publishes it by counting it;
// a reader copies whatever is there without waiting.
Slot g_slots[kLogHistoryLines];
std::atomic<unsigned long> g_written{0};

constexpr char kErrorPrefix[] = "[error] ";

}  // namespace

void log_detail::Remember(bool error, const char* text, size_t size) {
  Slot& slot = g_slots[g_written.load(std::memory_order_relaxed) % kLogHistoryLines];
  size_t n = 0;
  if (error) {
    std::memcpy(slot.text, kErrorPrefix, sizeof kErrorPrefix - 1);
    n = sizeof kErrorPrefix - 1;
  }
  // The prefix takes its share of the slot: a 300-byte error keeps its first 232 bytes after the 8
  // of the prefix, while other lines keep 240.
  const size_t take = size < kLogHistoryLineBytes - n ? size : kLogHistoryLineBytes - n;
  std::memcpy(slot.text + n, text, take);
  slot.size = n + take;
  // Release pairs with the readers' acquire load: whoever sees the new count also sees the slot
  // filled before it.
  g_written.fetch_add(1, std::memory_order_release);
}

size_t CopyLogHistory(char* out, size_t capacity) {
  const unsigned long written = g_written.load(std::memory_order_acquire);
  const unsigned long count = written < kLogHistoryLines ? written : kLogHistoryLines;
  size_t used = 0;
  // With 45 lines written, i runs from 5 to 44, so slots 5 to 39 come first, then 0 to 4.
  for (unsigned long i = written - count; i < written; ++i) {
    const Slot& slot = g_slots[i % kLogHistoryLines];
    const size_t size = slot.size < kLogHistoryLineBytes ? slot.size : kLogHistoryLineBytes;
    // The extra byte is the newline; the first line that does not fit ends the copy, so no line is
    // split for lack of room.
    if (used + size + 1 > capacity) break;
    std::memcpy(out + used, slot.text, size);
    used += size;
    out[used++] = '\n';
  }
  return used;
}

std::vector<std::string> LogHistory() {
  std::vector<std::string> lines;
  const unsigned long written = g_written.load(std::memory_order_acquire);
  const unsigned long count = written < kLogHistoryLines ? written : kLogHistoryLines;
  for (unsigned long i = written - count; i < written; ++i) {
    const Slot& slot = g_slots[i % kLogHistoryLines];
    lines.emplace_back(slot.text, slot.size < kLogHistoryLineBytes ? slot.size : kLogHistoryLineBytes);
  }
  return lines;
}

}  // namespace engine
