#pragma once
// Resources by path relative to the assets root, without extension ("Level/Level_3",
// "Sprite/coin"). The requested type picks the loader; each engine module registers the loaders of
// the kinds it owns (templates and text here, textures and meshes in render, clips in audio).
// Results are cached and shared. A missing or unreadable resource is an empty result and one error
// line naming the path; loading never throws.
//
// Loads nest (a template names another template, a material its textures). A resource reached again
// while it is still being loaded is a cycle: that load is refused with the chain of paths, so two
// templates that name each other fail to load instead of recursing until the stack runs out; and
// loads nest at most kMaxResourceNesting deep.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;

struct TextAsset {
  std::string path;  // the resource path ("settings")
  std::string text;
  std::string file;  // the file it was read from, for error lines; empty when put by hand
};

// A template ("prefab"): an object tree outside every scene, only ever copied.
struct Template {
  std::string path;
  std::unique_ptr<GameObject> root;
  Template();
  ~Template();
};
using TemplatePtr = std::shared_ptr<Template>;

// The bytes of one resource file (a loader's `file`); false with `error` set when it cannot be
// read (see ReadWholeFile for the limits). Every loader reads through this one function, so a
// platform whose resources are not plain files (a phone's packed assets) serves them all by
// changing it alone.
bool ReadResourceFile(const std::string& file, std::string& out, std::string& error);

// Far deeper than any authored chain (a level names obstacle templates, which name their halves).
inline constexpr int kMaxResourceNesting = 16;

class Resources {
 public:
  using LoadFn = std::function<std::shared_ptr<void>(const std::string& file, const std::string& path)>;

  explicit Resources(std::string root) : root_(std::move(root)) {}

  template <class T> std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
  }
  std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);

  // Extensions in order of preference, with the dot (".json").
  template <class T> void RegisterLoader(std::vector<std::string> extensions,
                                         std::function<std::shared_ptr<T>(const std::string&, const std::string&)> fn) {
    loaders_[typeid(T)] = Loader{std::move(extensions), [fn](const std::string& f, const std::string& p) {
                                   return std::static_pointer_cast<void>(fn(f, p));
                                 }};
  }
  // Puts an object under a path, as if loaded (procedural content, tests).
  template <class T> void Put(std::string_view path, std::shared_ptr<T> value) {
    cache_[{typeid(T), std::string(path)}] = std::move(value);
  }
  bool Exists(std::string_view pathWithExtension) const;
  // The file a path would load, or empty.
  std::string FileFor(std::type_index type, std::string_view path) const;
  const std::string& root() const { return root_; }
  void Clear() { cache_.clear(); }

 private:
  struct Loader {
    std::vector<std::string> extensions;
    LoadFn load;
  };
  // "a → b → c" of the loads in progress, with `last` appended.
  std::string Chain(std::string_view last) const;

  std::string root_;
  std::map<std::type_index, Loader> loaders_;
  std::vector<std::pair<std::type_index, std::string>> loading_;  // the loads in progress, outermost first
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

}  // namespace engine
