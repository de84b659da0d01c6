#pragma once
// The preference store: integer, float and text values under text keys, kept in one file of the
// data folder ("prefs.json").
//
// Opening the store removes temporary files a killed save left (one game per folder: no other
// writer can own them). Durability: Save writes a temporary file of a unique name
// ("prefs.json.tmp-" and six random characters), syncs it, renames it over "prefs.json" and syncs
// the folder, so a crash at any moment leaves the old or the new content, never a mix. A file that
// cannot be read is moved aside ("prefs.json.damaged-<stamp>"), an error line names both files, and
// the store starts empty: a damaged file is never overwritten. A file whose entries are readable
// but for a few (wrong kind, integer outside 32 bits, float outside float range) loads the others;
// the file as it was is copied aside first, so the bad entries are kept there.
//
// Only what can be read back is stored: SetFloat refuses infinity and NaN with a log line.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefStore {
 public:
  PrefStore() = default;  // in memory only (no folder)
  explicit PrefStore(std::string folder);

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file when anything changed since the last save. Returns false (with a log line) when
  // the folder cannot be written.
  bool Save();
  bool dirty() const { return dirty_; }
  // Files written so far. A platform whose storage needs its own flush after a write (the
  // browser's) watches it change.
  uint64_t writes() const { return writes_; }
  // Saves that failed since the store was made (a run that lost its progress must say so).
  int failedSaves() const { return failedSaves_; }
  const std::string& file() const { return file_; }
  // Re-reads the file (tests; a second store on the same folder).
  void Reload();

 private:
  using Value = std::variant<int, float, std::string>;
  std::string folder_;
  std::string file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  uint64_t writes_ = 0;
  bool keepFile_ = false;
  int failedSaves_ = 0;  // bad entries that could not be copied aside: never save over them
};

// Static access to the running app's store, so game code needs no handle to the app.
class Prefs {
 public:
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
};

}  // namespace engine
