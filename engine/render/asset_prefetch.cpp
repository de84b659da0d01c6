#include "engine/render/asset_prefetch.h"

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <thread>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/path_check.h"
#include "engine/core/resources.h"

namespace engine {

struct AssetPrefetch::State {
  AssetPrefetchConfig config;
  std::mutex mutex;
  std::condition_variable decodeDone;
  std::string working;            // the file the worker decodes now
  std::set<std::string> claimed;  // asked for by a loader first: the worker leaves them alone
  std::map<std::string, TexturePtr> textures;
  std::map<std::string, GltfModel> models;
  int decoded = 0;
  int taken = 0;
  bool finished = false;
  std::atomic<bool> stop{false};
  std::thread worker;

  void Run();
  void Visit(const std::string& file, int depth, std::set<std::string>& seen);
  void Scan(const nlohmann::json& node, int depth, std::set<std::string>& seen);
  void Decode(const std::string& file);
};

namespace {

AssetPrefetch::State* g_running = nullptr;  // frame thread only
thread_local bool t_onWorker = false;       // the worker's own loads never take from it

// A resource path as data files write one ("Sprite/panel", "Model/Obstacle/Bomb_Top"): a folder
// and a name, plain characters only; anything else is not looked up.
bool LooksLikeResourcePath(const std::string& s) {
  if (s.empty() || s.size() > 200 || s.front() == '/' || s.find('/') == std::string::npos) return false;
  for (char c : s) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '/';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

void AssetPrefetch::State::Run() {
  t_onWorker = true;
  LogSilencedOnThisThread quiet;
  std::set<std::string> seen;
  for (const std::string& scene : config.scenes) {
    if (stop) break;
    Visit(config.assetsDir + "/Scenes/" + scene + ".json", 0, seen);
  }
}

void AssetPrefetch::State::Visit(const std::string& file, int depth, std::set<std::string>& seen) {
  if (stop || depth > kMaxResourceNesting || !seen.insert(file).second) return;
  if (file.ends_with(".png") || file.ends_with(".glb") || file.ends_with(".gltf")) {
    Decode(file);
    return;
  }
  std::string text, error;
  if (!ReadResourceFile(file, text, error)) return;
  nlohmann::json j;
  if (!ParseJsonText(text, j, error)) return;
  Scan(j, depth, seen);
}

void AssetPrefetch::State::Scan(const nlohmann::json& node, int depth, std::set<std::string>& seen) {
  if (stop) return;
  if (node.is_object() || node.is_array()) {
    for (const auto& child : node) Scan(child, depth, seen);
    return;
  }
  if (!node.is_string()) return;
  const std::string& path = node.get_ref<const std::string&>();
  if (!LooksLikeResourcePath(path)) return;
  // The extensions the loaders try, in their order; the first file there is the one they read.
  for (const char* ext : {".png", ".glb", ".gltf", ".json", ".mat"}) {
    const std::string file = config.assetsDir + "/" + path + ext;
    if (InspectPath(file).kind != PathKind::File) continue;
    Visit(file, depth + 1, seen);
    return;
  }
}

void AssetPrefetch::State::Decode(const std::string& file) {
  {
    std::lock_guard lock(mutex);
    if (claimed.count(file)) return;
    working = file;
  }
  TexturePtr texture;
  GltfModel model;
  if (file.ends_with(".png")) {
    texture = LoadTextureFile(file);
  } else {
    std::string path = file.substr(config.assetsDir.size() + 1);
    path = path.substr(0, path.rfind('.'));
    model = LoadGltfModel(file, path);
  }
  {
    std::lock_guard lock(mutex);
    working.clear();
    if (texture && !finished) textures[file] = std::move(texture);
    if (model.mesh && !finished) models[file] = std::move(model);
    ++decoded;
  }
  decodeDone.notify_all();
}

AssetPrefetch::AssetPrefetch(AssetPrefetchConfig config) : state_(std::make_shared<State>()) {
  assert(!g_running && "one prefetch at a time");
  state_->config = std::move(config);
  try {
    state_->worker = std::thread([s = state_.get()] { s->Run(); });
  } catch (const std::system_error& e) {
    // No second thread (a platform without them): the loaders decode for themselves, as always.
    LogInfoF("prefetch: no worker thread ({}); pictures and models are decoded when loaded", e.what());
    state_->finished = true;
    return;
  }
  g_running = state_.get();
}

AssetPrefetch::~AssetPrefetch() {
  Finish();
  WaitForWorker();
}

void AssetPrefetch::WaitForWorker() {
  if (state_->worker.joinable()) state_->worker.join();
}

// Not joined here: a worker still on a file would hold up the frame that finishes (the play
// screen's second); it stops after that file, keeps nothing, and is joined with the prefetch.
void AssetPrefetch::Finish() {
  State& s = *state_;
  s.stop = true;
  std::lock_guard lock(s.mutex);
  s.finished = true;
  s.textures.clear();
  s.models.clear();
  if (g_running == &s) g_running = nullptr;
}

AssetPrefetch::Counts AssetPrefetch::counts() const {
  std::lock_guard lock(state_->mutex);
  return {state_->decoded, state_->taken};
}

namespace {

// The decode of `file` from `table`, waiting while the worker is on it; a miss claims the file.
template <class T>
std::optional<T> Take(std::map<std::string, T> AssetPrefetch::State::*table, const std::string& file) {
  AssetPrefetch::State* s = g_running;
  if (!s || t_onWorker) return std::nullopt;
  std::unique_lock lock(s->mutex);
  if (s->finished) return std::nullopt;
  s->decodeDone.wait(lock, [&] { return s->working != file; });
  auto& map = s->*table;
  if (auto it = map.find(file); it != map.end()) {
    std::optional<T> out = std::move(it->second);
    map.erase(it);
    ++s->taken;
    return out;
  }
  s->claimed.insert(file);
  return std::nullopt;
}

}  // namespace

TexturePtr TakePrefetchedTexture(const std::string& file) {
  std::optional<TexturePtr> t = Take(&AssetPrefetch::State::textures, file);
  return t ? *t : nullptr;
}

std::optional<GltfModel> TakePrefetchedModel(const std::string& file) {
  return Take(&AssetPrefetch::State::models, file);
}

}  // namespace engine
