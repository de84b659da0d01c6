#pragma once
// A small map that enumerates its entries in the order they were first added (the configuration's
// order), as the game's look-up tables must. Entries are few; look-ups are linear.
#include <utility>
#include <vector>

namespace game {

template <class K, class V> class InsertionMap {
 public:
  using Entry = std::pair<K, V>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  // Adds the key at the end when absent; an existing key keeps its place.
  V& operator[](const K& key) {
    if (auto it = find(key); it != entries_.end()) return it->second;
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }
  iterator find(const K& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->first == key) return it;
    return entries_.end();
  }
  const_iterator find(const K& key) const {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->first == key) return it;
    return entries_.end();
  }
  bool contains(const K& key) const { return find(key) != entries_.end(); }
  size_t count(const K& key) const { return contains(key) ? 1 : 0; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace game
