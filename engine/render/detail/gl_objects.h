/*
 * A single template ties a GL name to the function that deletes it, so each kind of object is its
 * own type and a buffer cannot be passed as a texture. The Make functions generate one name and
 * hand it straight to an owner, which passes it on only by move.
 */
#pragma once
// Internal to the render module: move-only owners of GL names. Each deletes its name when it dies,
// so they must die while the renderer's context is current (GlRenderer's destructor guarantees it).
#include "engine/render/detail/gl.h"

#include <utility>

namespace engine::gl {

template <void (*Delete)(GLuint)> class Name {
 public:
  Name() = default;
  explicit Name(GLuint id) : id_(id) {}
  ~Name() { reset(); }
  Name(Name&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  Name& operator=(Name&& o) noexcept {
    // Without this test a self-move would delete the name in reset() and leave the owner empty.
    if (this != &o) {
      reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  Name(const Name&) = delete;
  Name& operator=(const Name&) = delete;

  GLuint get() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset() {
    // 0 marks an empty or moved-from owner, so resetting twice deletes once.
    if (id_) Delete(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

inline void DeleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void DeleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void DeleteTexture(GLuint id) { glDeleteTextures(1, &id); }
// Wrapped although the signature fits: libepoxy's entry points are function pointer variables,
// which cannot be template arguments.
inline void DeleteProgram(GLuint id) { glDeleteProgram(id); }
inline void DeleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }

using Buffer = Name<DeleteBuffer>;
using VertexArray = Name<DeleteVertexArray>;
using Texture = Name<DeleteTexture>;
using Program = Name<DeleteProgram>;
using Framebuffer = Name<DeleteFramebuffer>;

inline Buffer MakeBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return Buffer(id);
}
inline VertexArray MakeVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return VertexArray(id);
}
inline Texture MakeTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return Texture(id);
}
inline Framebuffer MakeFramebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return Framebuffer(id);
}

}  // namespace engine::gl
