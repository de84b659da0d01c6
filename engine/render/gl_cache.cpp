#include "engine/render/detail/gl_cache.h"

#include <algorithm>
#include <vector>

#include "engine/render/detail/gl_shaders.h"

namespace engine::gl {

namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

void Upload(GpuMesh& g, const Mesh& m) {
  const size_t n = m.positions.size();
  std::vector<float> v(n * kFloatsPerVertex);
  const bool hasN = m.normals.size() == n, hasUv = m.uvs.size() == n, hasC = m.colors.size() == n;
  for (size_t i = 0; i < n; ++i) {
    float* o = &v[i * kFloatsPerVertex];
    const Vec3& p = m.positions[i];
    const Vec3 nn = hasN ? m.normals[i] : Vec3(0, 1, 0);
    const Vec2 t = hasUv ? m.uvs[i] : Vec2(0);
    const Color c = hasC ? m.colors[i] : Color(1);
    o[0] = p.x, o[1] = p.y, o[2] = p.z, o[3] = nn.x, o[4] = nn.y, o[5] = nn.z;
    o[6] = t.x, o[7] = t.y, o[8] = c.r, o[9] = c.g, o[10] = c.b, o[11] = c.a;
  }
  glBindVertexArray(g.vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_DYNAMIC_DRAW);
  // Indices past the vertex array would read garbage on some drivers: a damaged mesh draws nothing.
  std::vector<uint32_t> idx;
  idx.reserve(m.indices.size());
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    if (m.indices[i] < n && m.indices[i + 1] < n && m.indices[i + 2] < n)
      idx.insert(idx.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    else
      idx.insert(idx.end(), {0, 0, 0});  // keeps submesh ranges where they were
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_DYNAMIC_DRAW);
  g.indexCount = static_cast<GLsizei>(idx.size());
  glBindVertexArray(0);
}

// The next mip level of an RGBA8 picture: each texel the mean of the 2 × 2 it covers (the last
// row or column of an odd side is left out, as a half-size blit does; a side of 1 stays 1).
void HalveLevel(const std::vector<uint8_t>& src, int w, int h, std::vector<uint8_t>& dst, int& dw, int& dh) {
  dw = std::max(1, w / 2);
  dh = std::max(1, h / 2);
  dst.resize(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
  for (int y = 0; y < dh; ++y) {
    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
    for (int x = 0; x < dw; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int xx, int yy) {
          return static_cast<int>(src[(static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx)) * 4 +
                                      static_cast<size_t>(c)]);
        };
        const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
        dst[(static_cast<size_t>(y) * static_cast<size_t>(dw) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] =
            static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
}

}  // namespace

GpuMesh* MeshCache::Get(const MeshPtr& mesh, GLuint instanceBuffer) {
  if (!mesh || mesh->positions.empty() || mesh->indices.size() < 3) return nullptr;
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end() && it->second.owner.lock() != mesh) {
    meshes_.erase(it);
    it = meshes_.end();
  }
  if (it == meshes_.end()) {
    GpuMesh g;
    g.owner = mesh;
    g.vao = MakeVertexArray();
    g.vertices = MakeBuffer();
    g.indices = MakeBuffer();
    glBindVertexArray(g.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices.get());
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    auto at = [](int floats) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(floats * sizeof(float))); };
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, at(3));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, at(6));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, at(8));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(kModel + c);
      glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), at(static_cast<int>(c * 4)));
      glVertexAttribDivisor(kModel + c, 1);
    }
    glBindVertexArray(0);
    it = meshes_.emplace(mesh.get(), std::move(g)).first;
  }
  GpuMesh& g = it->second;
  if (g.version != mesh->Version()) {
    Upload(g, *mesh);
    ++uploads;
    g.version = mesh->Version();
  }
  return &g;
}

void MeshCache::Collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();)
    it = it->second.owner.expired() ? meshes_.erase(it) : std::next(it);
}

TextureCache::TextureCache() {
  white_ = MakeTexture();
  const uint8_t px[4] = {255, 255, 255, 255};
  glBindTexture(GL_TEXTURE_2D, white_.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

namespace {

void SetMinFilter(bool linear, bool mipmapped) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  !linear     ? GL_NEAREST
                  : mipmapped ? GL_LINEAR_MIPMAP_NEAREST
                              : GL_LINEAR);
}

// The mip levels below level 0 of the bound texture, made here rather than by glGenerateMipmap: a
// software driver builds a shader for that per texture shape (50–75 ms each on llvmpipe, in the
// first frames that show pictures), and the pictures are small (a 512² one takes under a
// millisecond).
void UploadMipChain(const std::vector<uint8_t>& pixels, int width, int height) {
  std::vector<uint8_t> a, b;
  const std::vector<uint8_t>* src = &pixels;
  int w = width, h = height;
  for (GLint level = 1; w > 1 || h > 1; ++level) {
    int dw = 0, dh = 0;
    HalveLevel(*src, w, h, a, dw, dh);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, dw, dh, 0, GL_RGBA, GL_UNSIGNED_BYTE, a.data());
    a.swap(b);
    src = &b;
    w = dw;
    h = dh;
  }
}

// A chain asked for after the upload (an interface picture first drawn at its own size, later
// shrunk) of the texture `name`, bound. From the CPU copy while there is one; once the pixels are
// freed, from level 0 read back from the GPU. Not glGenerateMipmap: a software driver builds a
// shader for it per texture shape, and a picture shrunk only on the victory panel stalled that
// frame by 240 ms.
void AddMipChain(const engine::Texture& texture, GLuint name) {
  const size_t bytes = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
  if (texture.pixels.size() >= bytes) {
    UploadMipChain(texture.pixels, texture.width, texture.height);
  } else {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    const Framebuffer read = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, read.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    std::vector<uint8_t> level0(bytes);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, level0.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glBindTexture(GL_TEXTURE_2D, name);
    UploadMipChain(level0, texture.width, texture.height);
  }
  SetMinFilter(true, true);
}

}  // namespace

size_t TextureCache::mipmapped() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.second.mipmapped; }));
}

GLuint TextureCache::Get(engine::Texture* texture, bool mipmaps) {
  if (!texture || texture->width <= 0 || texture->height <= 0) return white_.get();
  auto it = entries_.find(texture->glName);
  const bool mine = it != entries_.end() && it->second.texture == texture;
  if (mine) it->second.lastUsed = frame_;
  const bool wantsChain = mipmaps && texture->linearFilter;
  if (mine && it->second.version == texture->Version()) {
    if (wantsChain && !it->second.mipmapped) {
      glBindTexture(GL_TEXTURE_2D, it->first);
      AddMipChain(*texture, it->first);
      it->second.mipmapped = true;
    }
    return it->first;
  }
  const size_t bytes = static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4;
  // Pixels released after an upload by an earlier renderer (one whose GL context was lost) come
  // back from their file; a damaged texture, or one without a file, draws white.
  if (texture->pixels.size() < bytes && !mine && texture->ReloadPixels()) ++reloads;
  if (texture->pixels.size() < bytes) return mine ? it->first : white_.get();
  GLuint name = 0;
  if (mine) {
    name = it->first;
  } else {
    gl::Texture t = MakeTexture();
    name = t.get();
    Entry& e = entries_[name];
    e.texture = texture;
    e.name = std::move(t);
    e.lastUsed = frame_;
  }
  ++uploads;
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels.data());
  Entry& entry = entries_[name];
  // A chain once made is kept through edits: whatever shrank the picture may draw it again.
  entry.mipmapped = texture->linearFilter && (wantsChain || entry.mipmapped);
  if (entry.mipmapped) UploadMipChain(texture->pixels, texture->width, texture->height);
  SetMinFilter(texture->linearFilter, entry.mipmapped);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->linearFilter ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  entry.version = texture->Version();
  texture->glName = name;
  if (texture->releasePixelsAfterUpload) {
    // Only for a texture held by a shared_ptr: the weak pointer is what keeps the GPU copy alive
    // exactly as long as the texture.
    if (std::shared_ptr<const engine::Texture> held = texture->weak_from_this().lock()) {
      entry.owner = held;
      entry.pixelsFreed = true;
      std::vector<uint8_t>().swap(texture->pixels);
    }
  }
  return name;
}

void TextureCache::Collect(int64_t unusedFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = it->second;
    const bool drop = e.pixelsFreed ? e.owner.expired() : frame_ - e.lastUsed > unusedFrames;
    it = drop ? entries_.erase(it) : std::next(it);
  }
}

}  // namespace engine::gl
