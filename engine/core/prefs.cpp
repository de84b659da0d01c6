#include "engine/core/prefs.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/app.h"
#include "engine/core/data_node.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/path_check.h"

namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// One write may take fewer bytes than offered: if 4 of 10 are accepted, the next call starts at
// offset 4 with 6 left. A call interrupted by a signal is repeated.
bool WriteAll(int fd, const std::string& data) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ::write(fd, data.data() + off, data.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    off += static_cast<size_t>(n);
  }
  return true;
}

// A rename is a change to the folder, so syncing the file alone does not make the new name
// durable.
bool SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

PrefStore::PrefStore(std::string folder) : folder_(std::move(folder)) {
  file_ = folder_ + "/prefs.json";
  // Temporary files left by a run killed inside a save: each has a name of its own, so none is
  // reused and they would pile up. Only one game runs on a folder (the executable locks it), so
  // none of them belongs to a save still in progress.
  const std::string prefix = "prefs.json.tmp";
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder_, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().filename().string().rfind(prefix, 0) == 0) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  Reload();
}

namespace {

// What is wrong with one stored entry, or empty when `out` holds its value.
std::string ReadEntry(const json& e, std::variant<int, float, std::string>& out) {
  if (!e.is_object() || e.size() != 1) return "is not {\"int\"|\"float\"|\"string\": value}";
  if (auto i = e.find("int"); i != e.end()) {
    const DataNode n(&*i);
    if (!n.IsInteger() || !i->is_number_integer()) return "\"int\" is not a whole number";
    // Read wide and range-checked: 4294967298 must not come back as 2.
    if (!n.FitsInt64() || n.AsInteger() < std::numeric_limits<int>::min() ||
        n.AsInteger() > std::numeric_limits<int>::max())
      return "\"int\" is outside the 32-bit range";
    out = static_cast<int>(n.AsInteger());
    return {};
  }
  if (auto f = e.find("float"); f != e.end()) {
    if (!f->is_number()) return "\"float\" is not a number";
    const double d = f->get<double>();
    // Checked before the cast, as a double outside the float range has no defined float result;
    // 1e39 is refused here. The negated form also refuses NaN, which fails every comparison.
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
      return "\"float\" is outside the float range";
    out = static_cast<float>(d);
    return {};
  }
  if (auto t = e.find("string"); t != e.end()) {
    if (!t->is_string()) return "\"string\" is not a text";
    out = t->get<std::string>();
    return {};
  }
  return "is not {\"int\"|\"float\"|\"string\": value}";
}

std::string FreeAsideName(const std::string& file) {
  std::string aside = file + ".damaged-" + Stamp();
  for (int n = 1; InspectPath(aside).kind != PathKind::Missing; ++n)
    aside = file + ".damaged-" + Stamp() + "-" + std::to_string(n);
  return aside;
}

}  // namespace

void PrefStore::Reload() {
  values_.clear();
  dirty_ = false;
  keepFile_ = false;
  // Only a file that is not there at all means a first start; a folder or a link loop in its
  // place is read below, fails, and is moved aside like any damaged store.
  if (file_.empty() || InspectPath(file_).kind == PathKind::Missing) return;
  std::string text, problem;
  json doc;
  if (!ReadWholeFile(file_, text, problem) || !ParseJsonText(text, doc, problem)) {
    // the problem says why
  } else if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object()) {
    problem = "no \"entries\" record";
  } else {
    // One bad entry costs only itself: the others load, and the file as it was is copied aside
    // first, so the bad entry is kept for whoever looks into it.
    std::vector<std::string> bad;
    for (auto it = doc["entries"].begin(); it != doc["entries"].end(); ++it) {
      Value v;
      if (std::string why = ReadEntry(it.value(), v); !why.empty())
        bad.push_back("\"" + it.key() + "\" " + why);
      else
        values_[it.key()] = std::move(v);
    }
    if (bad.empty()) return;
    std::string list;
    for (size_t i = 0; i < bad.size() && i < 5; ++i) list += (i ? "; " : "") + bad[i];
    if (bad.size() > 5) list += fmt::format("; and {} more", bad.size() - 5);
    const std::string aside = FreeAsideName(file_);
    std::error_code ec;
    fs::copy_file(file_, aside, ec);
    if (ec) {
      // Without the copy the bad entries would be lost at the next save: keep the file as it is
      // and run from what could be read, unsaved.
      LogErrorF(
          "preferences {}: {} left out, and the file could not be copied to {} ({}); this run's changes "
          "will not be saved over it",
          file_, list, aside, ec.message());
      keepFile_ = true;
      return;
    }
    LogErrorF("preferences {}: {} left out; the file as it was is kept as {}; the other {} entries are loaded", file_,
              list, aside, values_.size());
    dirty_ = true;  // the next save writes the store without the bad entries
    return;
  }
  values_.clear();
  std::string aside = FreeAsideName(file_);
  std::error_code ec;
  fs::rename(file_, aside, ec);
  if (ec)
    LogErrorF("preferences {} are damaged ({}) and could not be moved aside to {}: {}; starting from defaults", file_,
              problem, aside, ec.message());
  else
    LogErrorF("preferences {} are damaged ({}); kept as {}; starting from defaults", file_, problem, aside);
}

// The stored kind must match, with no conversion: after SetInt("a", 2), GetFloat("a", 1.5f)
// returns 1.5. A key of another kind thus looks the same as a missing one; HasKey tells them
// apart.
int PrefStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(fallback);
}

// Replaces a value of any kind under the key, and marks the store dirty even if the value is the
// same as before.
void PrefStore::SetInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
  dirty_ = true;
}
void PrefStore::SetFloat(std::string_view key, float value) {
  // JSON has no infinity or NaN: stored, the value would come back as null and be refused.
  if (!std::isfinite(value)) {
    LogErrorF("preferences: SetFloat(\"{}\", {}) refused: only finite numbers can be stored; the old value is kept",
              key, value);
    return;
  }
  values_[std::string(key)] = value;
  dirty_ = true;
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
  dirty_ = true;
}
bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
// Deleting an absent key leaves dirty_ alone, so it causes no write; DeleteAll sets it even on an
// empty store.
void PrefStore::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
    dirty_ = true;
  }
}
void PrefStore::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

bool PrefStore::Save() {
  if (file_.empty() || !dirty_) return true;
  if (keepFile_) {
    LogErrorF("preferences not saved: {} holds entries that could not be read or copied aside (see the log at start)",
              file_);
    ++failedSaves_;
    return false;
  }
  json entries = json::object();
  for (const auto& [k, v] : values_) {
    if (auto* i = std::get_if<int>(&v))
      entries[k] = {{"int", *i}};
    else if (auto* f = std::get_if<float>(&v))
      entries[k] = {{"float", *f}};
    else
      entries[k] = {{"string", std::get<std::string>(v)}};
  }
  std::string text = json{{"entries", entries}}.dump(1);
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // A name no other process can share: with one fixed name, two writers on one folder truncated
  // and renamed each other's file away ("No such file or directory").
  std::string tmp = file_ + ".tmp-XXXXXX";
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd >= 0) ::fchmod(fd, 0644);
  if (fd < 0) {
    LogErrorF("preferences not saved: cannot write {} ({}); check --data-dir", tmp, std::strerror(errno));
    ++failedSaves_;
    return false;
  }
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(tmp.c_str(), file_.c_str()) != 0) {
    LogErrorF("preferences not saved: writing {} failed ({})", tmp, std::strerror(errno));
    ::unlink(tmp.c_str());
    ++failedSaves_;
    return false;
  }
  SyncFolder(folder_);
  dirty_ = false;
  ++writes_;
  return true;
}

int Prefs::GetInt(std::string_view key, int fallback) { return App::Current().prefs().GetInt(key, fallback); }
float Prefs::GetFloat(std::string_view key, float fallback) { return App::Current().prefs().GetFloat(key, fallback); }
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
  return App::Current().prefs().GetString(key, fallback);
}
void Prefs::SetInt(std::string_view key, int value) { App::Current().prefs().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { App::Current().prefs().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { App::Current().prefs().SetString(key, value); }
bool Prefs::HasKey(std::string_view key) { return App::Current().prefs().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { App::Current().prefs().DeleteKey(key); }
void Prefs::DeleteAll() { App::Current().prefs().DeleteAll(); }
// The result is dropped, so game code learns of a failed save only from the log or the store's
// failedSaves().
void Prefs::Save() { App::Current().prefs().Save(); }

}  // namespace engine
