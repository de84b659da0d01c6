#pragma once
// Internal to the render module: the components of one type that are active and enabled right
// now, kept by their OnEnable / OnDisable so the render phase never walks the whole scene tree.
// Order is enable order (removal keeps it), which for a freshly loaded scene is hierarchy order.
#include <algorithm>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace engine::render_detail {

template <class T> class ActiveList {
 public:
  void Add(T* c) {
    if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
  }
  void Remove(T* c) {
    auto it = std::find(items_.begin(), items_.end(), c);
    if (it != items_.end()) items_.erase(it);
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

ActiveList<MeshRenderer>& ActiveMeshRenderers();

}  // namespace engine::render_detail
