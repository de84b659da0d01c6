#pragma once
// Decoding ahead of a scene load: the pictures (.png) and models (.glb, .gltf) that the named
// scenes reach through their files (the scene, the templates, materials and levels it names, and
// theirs in turn) are decoded on one worker thread while the frame thread does other start-up
// work (opening the window, building shaders). The texture and model loaders then take a finished
// decode instead of decoding the file themselves. A decode is the very one the loader would make,
// so nothing drawn changes; only when the work is done does.
//
// Guarantees:
// - A loader asking for a file the worker is decoding waits for that decode; for a file the worker
//   has not reached, it gets nothing and decodes for itself (the worker then skips the file).
// - Each decode is handed out once: a second load of the same file decodes again, as it would
//   without a prefetch, so two resources never share what one of them may edit.
// - The worker writes no log line: a file it cannot decode is left to the loader, which reports it
//   as it always does.
// - Finish() drops every decode nobody took and tells the worker to stop after its current file,
//   without waiting for it (the end of the prefetch waits); from then on the loaders decode for
//   themselves.
// - At most one prefetch exists at a time; its loaders' side runs on the frame thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/gltf_loader.h"
#include "engine/render/texture.h"

namespace engine {

struct AssetPrefetchConfig {
  std::string assetsDir;            // as the app's resources are rooted (files are named as they name them)
  std::vector<std::string> scenes;  // scene names (Scenes/<name>.json), first needed first
};

class AssetPrefetch {
 public:
  explicit AssetPrefetch(AssetPrefetchConfig config);  // starts the worker
  ~AssetPrefetch();
  AssetPrefetch(const AssetPrefetch&) = delete;
  AssetPrefetch& operator=(const AssetPrefetch&) = delete;

  void Finish();
  // Waits until the worker has been through every file (tests: a loader never needs to).
  void WaitForWorker();

  struct Counts {
    int decoded = 0;  // decodes the worker finished
    int taken = 0;    // of those, handed to a loader
  };
  Counts counts() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// For the loaders: the running prefetch's decode of `file` (a path as the resources name it), or
// nothing when there is none (no prefetch, not reached, failed or already taken).
TexturePtr TakePrefetchedTexture(const std::string& file);
std::optional<GltfModel> TakePrefetchedModel(const std::string& file);

}  // namespace engine
