#include "engine/core/resources.h"

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/path_check.h"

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
  // The first name that is there in any form: a folder or a link loop under a resource's name is
  // reported by the loader's read, naming the file, rather than passed over as "not found".
  for (const std::string& ext : it->second.extensions) {
    std::string file = root_ + "/" + std::string(path) + ext;
    if (InspectPath(file).kind != PathKind::Missing) return file;
  }
  return {};
}

bool Resources::Exists(std::string_view pathWithExtension) const {
  return SafeRelativePath(pathWithExtension) &&
         InspectPath(root_ + "/" + std::string(pathWithExtension)).kind == PathKind::File;
}

std::string Resources::Chain(std::string_view last) const {
  std::string chain;
  for (const auto& entry : loading_) chain += entry.second + " → ";
  return chain + std::string(last);
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
  std::string key(path);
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
  for (const auto& [t, p] : loading_)
    if (t == type && p == key) {
      LogErrorF(
          "resource \"{}\" is reached again while it is being loaded: {} (a cycle; remove one of these "
          "references)",
          path, Chain(key));
      return nullptr;
    }
  if (loading_.size() >= static_cast<size_t>(kMaxResourceNesting)) {
    LogErrorF("resource \"{}\": loads nested more than {} deep: {}", path, kMaxResourceNesting, Chain(key));
    return nullptr;
  }
  loading_.emplace_back(type, key);
  std::shared_ptr<void> value;
  try {
    value = it->second.load(file, key);
  } catch (const std::exception& e) {
    // Loaders read outside data; whatever one misses stays a failed load of that file, not a crash.
    LogErrorF("resource \"{}\": {}: {}", path, file, e.what());
  }
  loading_.pop_back();
  if (!value) {
    LogErrorF("resource \"{}\" could not be loaded from {}", path, file);
    return nullptr;
  }
  cache_[{type, key}] = value;
  return value;
}

}  // namespace engine
