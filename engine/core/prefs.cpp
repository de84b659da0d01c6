#include "engine/core/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/app.h"
#include "engine/core/log.h"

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
  Reload();
}

void PrefStore::Reload() {
  values_.clear();
  dirty_ = false;
  if (file_.empty() || !fs::exists(file_)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  json doc = json::parse(ss.str(), nullptr, false);
  std::string problem;
  if (doc.is_discarded())
    problem = "not valid JSON";
  else if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object())
    problem = "no \"entries\" record";
  else {
    for (auto it = doc["entries"].begin(); it != doc["entries"].end() && problem.empty(); ++it) {
      const json& e = it.value();
      if (e.is_object() && e.size() == 1 && e.contains("int") && e["int"].is_number_integer())
        values_[it.key()] = e["int"].get<int>();
      else if (e.is_object() && e.size() == 1 && e.contains("float") && e["float"].is_number())
        values_[it.key()] = e["float"].get<float>();
      else if (e.is_object() && e.size() == 1 && e.contains("string") && e["string"].is_string())
        values_[it.key()] = e["string"].get<std::string>();
      else
        problem = "entry \"" + it.key() + "\" is not {\"int\"|\"float\"|\"string\": value}";
    }
  }
  if (problem.empty()) return;
  values_.clear();
  std::string aside = file_ + ".damaged-" + Stamp();
  for (int n = 1; fs::exists(aside); ++n) aside = file_ + ".damaged-" + Stamp() + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(file_, aside, ec);
  if (ec)
    LogErrorF("preferences {} are damaged ({}) and could not be moved aside to {}: {}; starting from defaults",
              file_, problem, aside, ec.message());
  else
    LogErrorF("preferences {} are damaged ({}); kept as {}; starting from defaults", file_, problem, aside);
}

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

void PrefStore::SetInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
  dirty_ = true;
}
void PrefStore::SetFloat(std::string_view key, float value) {
  values_[std::string(key)] = value;
  dirty_ = true;
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
  dirty_ = true;
}
bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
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
  json entries = json::object();
  for (const auto& [k, v] : values_) {
    if (auto* i = std::get_if<int>(&v)) entries[k] = {{"int", *i}};
    else if (auto* f = std::get_if<float>(&v)) entries[k] = {{"float", *f}};
    else entries[k] = {{"string", std::get<std::string>(v)}};
  }
  std::string text = json{{"entries", entries}}.dump(1);
  std::error_code ec;
  fs::create_directories(folder_, ec);
  std::string tmp = file_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogErrorF("preferences not saved: cannot write {} ({}); check --data-dir", tmp, std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(tmp.c_str(), file_.c_str()) != 0) {
    LogErrorF("preferences not saved: writing {} failed ({})", tmp, std::strerror(errno));
    ::unlink(tmp.c_str());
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
void Prefs::Save() { App::Current().prefs().Save(); }

}  // namespace engine
