#pragma once
// The shop's turntable. LoadModel puts a copy of a model template on `exhibition` (at the world
// origin) and moves its parts onto the exhibition layer, which the shop's own camera draws over
// the shop's background; while a model is on show the turntable turns at rotateSpeed degrees per
// second about the vertical axis. A new model replaces the old one at once and the turntable goes
// on from its angle.
//
// Parts that keep their layer: the copy's root, anything named "print", and anything carrying a
// particle system (effects are drawn by the main view, where their sorting is set up).
#include <string>

#include "engine/core/handle.h"
#include "game/common/single_instance.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class ExhibitionManager : public SingleInstance<ExhibitionManager> {
 public:
  static void Describe();
  engine::Ref<engine::GameObject> exhibition;  // the turntable
  float rotateSpeed = 30;
  engine::Ref<engine::GameObject> exhibit;
  float angle = 0;

  void Update() override;
  // False (with a log line naming the path) when the resources hold no model there; the model on
  // show then stays.
  bool LoadModel(const std::string& path);
  bool LoadModelWithEffect(const std::string& path) { return LoadModel(path); }
  // The path of the model on show ("" for none).
  const std::string& shownPath() const { return shownPath_; }

  // Moves the descendants of `root` (not `root` itself) to the exhibition layer, by the rules above.
  static void MoveToExhibitionLayer(engine::GameObject& root);

 private:
  std::string shownPath_;
};

}  // namespace game
