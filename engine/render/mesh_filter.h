#pragma once
// MeshFilter: which mesh an object draws (with a MeshRenderer beside it) or collides with.
// "mesh" in data is a resource path: a glTF model ("Model/Blade_1") or a built-in shape
// ("Builtin/Cube", "Builtin/Sphere", "Builtin/Capsule", "Builtin/Cylinder", "Builtin/Plane",
// "Builtin/Quad").
#include "engine/core/component.h"
#include "engine/core/mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  static void Describe();  // its listing in the component registry
  MeshPtr mesh;            // may be null: nothing is drawn
};

}  // namespace engine
