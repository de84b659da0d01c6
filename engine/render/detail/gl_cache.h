#pragma once
// Internal to the render module: GPU copies of meshes and textures, refreshed when the CPU
// object's Version changes and dropped when the CPU object is gone.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/mesh.h"
#include "engine/render/detail/gl_objects.h"
#include "engine/render/texture.h"

namespace engine::gl {

struct GpuMesh {
  std::weak_ptr<Mesh> owner;  // detects a new mesh at a reused address
  uint64_t version = 0;
  VertexArray vao;
  Buffer vertices;
  Buffer indices;
  GLsizei indexCount = 0;
};

class MeshCache {
 public:
  // The vertex array of `mesh`, uploaded or refreshed as needed; its attributes 4 … 7 read the
  // instance buffer, re-pointed by each draw. Null for a mesh with nothing to draw.
  GpuMesh* Get(const MeshPtr& mesh, GLuint instanceBuffer);
  // Drops copies of meshes that no longer exist. Called once per frame.
  void Collect();
  size_t size() const { return meshes_.size(); }
  int uploads = 0;  // since the caller last reset it

 private:
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

class TextureCache {
 public:
  TextureCache();
  // The GL name for `texture` (the white texture for null), uploading it on first use and again
  // after Texture::MarkChanged. Sets Texture::glName. A linear-filtered texture gets its mip chain
  // the first time a caller asks for `mipmaps` (3D draws always do; the overlay only for a
  // picture it shrinks) and keeps it from then on; until then it is sampled from its full-size
  // level alone, which is all GL reads anyway for a picture drawn near its own size.
  GLuint Get(engine::Texture* texture, bool mipmaps = true);
  GLuint white() const { return white_.get(); }
  int uploads = 0;  // since the caller last reset it
  int reloads = 0;  // textures whose freed pixels were read from their file again (never reset)

  // A Texture that dies cannot tell us (the overlay holds plain pointers), so copies unused for a
  // while are dropped; a live texture that comes back is simply uploaded again from its pixels.
  // A texture whose pixels were freed after its upload cannot be, so its copy stays while the
  // Texture lives (seen through a weak pointer) and goes at the first Collect after it dies.
  void BeginFrame(int64_t frame) { frame_ = frame; }
  void Collect(int64_t unusedFrames);
  size_t size() const { return entries_.size(); }
  size_t mipmapped() const;  // of size(), the textures holding a mip chain
  // Whether the texture named `name` (as Get returned it) holds a mip chain: sampling it is then
  // another shader variant for a software driver.
  bool HasChain(GLuint name) const {
    auto it = entries_.find(name);
    return it != entries_.end() && it->second.mipmapped;
  }

 private:
  struct Entry {
    const engine::Texture* texture = nullptr;
    std::weak_ptr<const engine::Texture> owner;  // set with pixelsFreed
    bool pixelsFreed = false;                    // the texture's pixels went after this upload
    bool mipmapped = false;                      // holds a mip chain
    uint64_t version = 0;
    gl::Texture name;
    int64_t lastUsed = 0;
  };
  // Keyed by GL name: a Texture's glName may be stale (another renderer made it), so an entry
  // counts only when it names this very texture.
  std::unordered_map<GLuint, Entry> entries_;
  gl::Texture white_;
  int64_t frame_ = 0;
};

}  // namespace engine::gl
