#pragma once
// Plane slicing of a triangle mesh into two closed pieces. Pure geometry, no scene: the
// Demolishable component (demolishable.h) builds its pieces from this.
//
// Guarantees, for a closed, consistently wound input (every edge shared by two triangles):
//   - both pieces are closed and keep the input's winding, whichever way it faces out (told by
//     the sign of the mesh's volume); their volumes add up to the input's;
//   - the cut faces ("caps") are the last submesh of each piece, with their own vertices: normal
//     facing out of the piece, texture coordinates projected on the plane (0 … 1 over the cut),
//     and `capColor` when vertex colours are written;
//   - the input's submeshes keep their order and meaning in each piece;
//   - vertices within a tiny distance of the plane (relative to the mesh size) count as on it, so
//     planes through vertices, edges or faces give clean pieces, never slivers or cracks.
//   - a cut through a ring leaves its hole open (outlines inside outlines alternate solid, hole).
// Open or damaged input never crashes: the pieces are then as closed as the input allows.
//
// No allocation once the workspace and the output meshes have grown to the size of the input.
#include <memory>

#include "engine/core/math.h"
#include "engine/core/mesh.h"

namespace engine {

struct SlicePlane {
  Vec3 point{0};
  Vec3 normal{0, 1, 0};  // need not be unit length; zero is invalid
};

enum class SliceResult {
  Sliced,   // both pieces hold triangles
  Missed,   // the whole mesh lies on one side (or on the plane): nothing was written
  Invalid,  // empty mesh, bad indices only, zero or non-finite plane: nothing was written
};

struct SliceOptions {
  // Caps get this vertex colour; when set, pieces carry vertex colours (white where the input
  // had none).
  bool colorCaps = false;
  Color capColor{1};
};

// The two pieces: `front` on the side the normal points to, `back` on the other.
struct SlicePieces {
  Mesh front;
  Mesh back;
};

// Scratch memory reused across slices.
class SliceWorkspace {
 public:
  SliceWorkspace();
  ~SliceWorkspace();
  SliceWorkspace(const SliceWorkspace&) = delete;
  SliceWorkspace& operator=(const SliceWorkspace&) = delete;
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// `plane` is in the mesh's own space. Output meshes are overwritten (their capacity is reused)
// and marked changed.
SliceResult SliceMesh(const Mesh& mesh, const SlicePlane& plane, SlicePieces& out, SliceWorkspace& workspace,
                      const SliceOptions& options = {});

}  // namespace engine
