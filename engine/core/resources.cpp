/*
 * Finds, loads and caches resources by type and a path without extension. LoadErased tries the
 * cache, then has FileFor pick a file, runs the type's loader on it and stores the result.
 * Failures are logged and returned as null, and are not cached, so a later request tries again.
 */
#include "engine/core/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace engine {

Template::Template() = default;
Template::~Template() = default;

namespace {
bool SafeRelativePath(std::string_view path) {
  // Resource paths come from data files: never let one climb out of the assets folder.
  if (path.empty() || path.front() == '/') return false;
  // Whole path parts are compared: "a/../b" is refused, while "a..b/c" passes.
  std::filesystem::path p{std::string(path)};
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

bool ReadResourceFile(const std::string& file, std::string& out, std::string& error) {
  return ReadWholeFile(file, out, error);
}

std::string Resources::FileFor(std::type_index type, std::string_view path) const {
  auto it = loaders_.find(type);
  if (it == loaders_.end() || !SafeRelativePath(path)) return {};
  // The order of the extensions is their priority, as the first existing file wins.
  for (const std::string& ext : it->second.extensions) {
    std::string file = root_ + "/" + std::string(path) + ext;
    if (std::filesystem::is_regular_file(file)) return file;
  }
  return {};
}

bool Resources::Exists(std::string_view pathWithExtension) const {
  return SafeRelativePath(pathWithExtension) &&
         std::filesystem::is_regular_file(root_ + "/" + std::string(pathWithExtension));
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
  std::string key(path);
  // The type is part of the key, so one path can be cached as several kinds.
  if (auto c = cache_.find({type, key}); c != cache_.end()) return c->second;
  auto it = loaders_.find(type);
  if (it == loaders_.end()) {
    LogErrorF("resource \"{}\": no loader is registered for the requested kind (install its engine module)", path);
    return nullptr;
  }
  std::string file = FileFor(type, path);
  if (file.empty()) {
    std::string exts;
    for (auto& e : it->second.extensions) exts += (exts.empty() ? "" : " or ") + e;
    LogErrorF("resource \"{}\" not found in {}/ (looked for {})", path, root_, exts);
    return nullptr;
  }
  // Declared outside the try so that a loader that throws ends in the same null check as one that
  // returns nothing.
  std::shared_ptr<void> value;
  try {
    value = it->second.load(file, key);
  } catch (const std::exception& e) {
    // Loaders read outside data; whatever one misses stays a failed load of that file, not a crash.
    LogErrorF("resource \"{}\": {}: {}", path, file, e.what());
  }
  if (!value) {
    LogErrorF("resource \"{}\" could not be loaded from {}", path, file);
    return nullptr;
  }
  cache_[{type, key}] = value;
  return value;
}

}  // namespace engine
