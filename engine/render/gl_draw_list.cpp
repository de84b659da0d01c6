// The scene's draw lists: what a view sees (culled, sorted), small meshes merged, and each list
// drawn as instanced batches.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/detail/active_list.h"
#include "engine/render/detail/gl_renderer_state.h"
#include "engine/render/detail/mesh_lod.h"
#include "engine/render/detail/mesh_merge.h"
#include "engine/render/detail/render_system.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

using gl::SceneShader;
using render_detail::Batch;
using render_detail::DrawItem;
using render_detail::HasTexture;
using render_detail::Pass;
using render_detail::SameBatch;
using render_detail::ShapeOf;

namespace {

struct Frustum {
  Vec4 planes[6];
  // `rect`: the part of the picture kept, in normalised device coordinates (x0, y0, x1, y1).
  explicit Frustum(const Mat4& vp, const Vec4& rect = Vec4(-1, -1, 1, 1)) {
    auto row = [&](int i) { return Vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 raw[6] = {r0 - rect.x * r3, rect.z * r3 - r0, r1 - rect.y * r3, rect.w * r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
      float len = glm::length(Vec3(raw[i]));
      planes[i] = len > 0 ? raw[i] / len : raw[i];
    }
  }
  bool Outside(const Vec3& c, float radius) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -radius) return true;
    return false;
  }
};

}  // namespace

SceneShader GlRenderer::State::ShaderOf(const Material& m) {
  const std::string& s = m.shader;
  if (s == "Standard") return SceneShader::Standard;
  if (s == "Sky" || s.rfind("Skybox", 0) == 0) return SceneShader::Sky;
  if (s == "Unlit" || s.rfind("Unlit/", 0) == 0 || s.rfind("Particles", 0) == 0) return SceneShader::Unlit;
  if (reportedShaders.insert(s).second)
    LogErrorF(
        "render: material {} asks for shader \"{}\", which does not exist; it draws as Standard "
        "(use Standard, Unlit or Sky)",
        m.name, s);
  return SceneShader::Standard;
}

const MeshPtr* GlRenderer::State::CoarseOf(const MeshPtr& mesh) {
  CoarseCopy& c = coarse[mesh.get()];
  if (c.owner.lock() != mesh || c.version != mesh->Version()) {
    c.owner = mesh;
    c.version = mesh->Version();
    c.mesh = render_detail::CoarserMesh(*mesh);
  }
  return c.mesh ? &c.mesh : &mesh;
}

void GlRenderer::State::CollectCoarse() {
  for (auto it = coarse.begin(); it != coarse.end();)
    it = it->second.owner.expired() ? coarse.erase(it) : std::next(it);
}

void GlRenderer::State::Collect(const gl::ViewSetup& v, const std::vector<QueuedDraw>& queued,
                                const RenderEnvironment& env, RendererStats& stats) {
  background.clear();
  opaque.clear();
  transparent.clear();
  const Mat4& view = v.view;
  const Frustum frustum(v.projection * view, v.cullRect);
  // Pixels across per unit of size at a point whose clip-space w is w: projection[1][1] · height
  // / 2 / w (perspective or orthographic alike).
  const Mat4 viewProjection = v.projection * view;
  const float pixelsPerUnit = std::fabs(v.projection[1][1]) * v.viewport.w * 0.5f;
  // Only small things of few vertices (fruit, pieces, debris; bounds diagonal in world units), not
  // scenery: a far tree is as narrow on screen as a near piece but its shape is what it is.
  constexpr size_t kCoarseMaxVertices = 600;
  constexpr float kCoarseMaxWorldSize = 3;
  auto draws = [&](int layer) {
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(v.cullingMask) >> layer & 1u) != 0;
  };
  auto add = [&](const MeshPtr* mesh, Material* m, int submesh, const Mat4* world, int order) {
    DrawItem it{mesh, m, submesh, ShaderOf(*m), HasTexture(*m), world, order, 0};
    if (it.shader == SceneShader::Standard && v.reflections && reflections.Find(m->GetTexture("_ReflectionTex").get()))
      it.shader = SceneShader::Reflective;
    // Depth of the bounds' centre orders blending back to front; the size orders opaque batches.
    const Bounds& bounds = (*mesh)->GetBounds();
    it.viewDepth = (view * (*world * Vec4(bounds.Center(), 1))).z;
    const float scale =
        std::max({glm::length(Vec3((*world)[0])), glm::length(Vec3((*world)[1])), glm::length(Vec3((*world)[2]))});
    it.worldSize = glm::length(bounds.Size()) * scale;
    if (it.shader == SceneShader::Sky || m->renderQueue == RenderQueue::Background) {
      background.push_back(it);
    } else if (m->renderQueue == RenderQueue::Transparent) {
      transparent.push_back(it);
    } else {
      opaque.push_back(it);
    }
    ++stats.objects;
  };

  if (v.sky && env.skybox) {
    // The sky follows the camera. Its shader puts it on the far plane, so its size only has to keep
    // the sphere's polygons clear of the near plane.
    skyWorld = glm::translate(Mat4(1), v.eye) * glm::scale(Mat4(1), Vec3(v.skySize));
    background.push_back(
        DrawItem{&skyMesh, env.skybox.get(), 0, SceneShader::Sky, HasTexture(*env.skybox), &skyWorld, 0, 0});
  }

  for (MeshRenderer* r : render_detail::ActiveMeshRenderers().items()) {
    const GameObject& go = r->gameObject();
    if (!draws(go.layer) || r->materials.empty() || r == v.skip) continue;
    const MeshFilter* f = go.GetComponent<MeshFilter>();
    if (!f || !f->mesh) continue;
    const Mat4& world = go.transform().localToWorldMatrix();
    const Bounds& b = f->mesh->GetBounds();
    const MeshPtr* mesh = &f->mesh;
    if (b.min != b.max) {
      const float scale =
          std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
      const Vec3 center = Vec3(world * Vec4(b.Center(), 1));
      const float diameter = glm::length(b.Size()) * scale;
      if (frustum.Outside(center, 0.5f * diameter)) continue;
      if (coarseBelow > 0 && f->mesh->positions.size() <= kCoarseMaxVertices && diameter <= kCoarseMaxWorldSize) {
        const float w = (viewProjection * Vec4(center, 1)).w;
        if (w > 0 && diameter * pixelsPerUnit < coarseBelow * w) mesh = CoarseOf(f->mesh);
      }
    }
    const int subs = (*mesh)->SubMeshCount();
    for (int i = 0; i < subs; ++i) {
      Material* m = r->materials[static_cast<size_t>(std::min(i, static_cast<int>(r->materials.size()) - 1))].get();
      if (m) add(mesh, m, i, &world, r->sortingOrder);
    }
  }
  for (const QueuedDraw& q : queued) {
    if (!draws(q.layer)) continue;
    const int subs = q.mesh->SubMeshCount();
    for (int i = 0; i < subs; ++i) add(&q.mesh, q.material.get(), i, &q.world, q.sortingOrder);
  }

  // Opaque: grouped so that equal mesh and material sit together and become one instanced draw.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.shader != b.shader) return a.shader < b.shader;
    if (a.textured != b.textured) return a.textured < b.textured;
    if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
    if (a.mesh->get() != b.mesh->get()) return std::less<const Mesh*>()(a.mesh->get(), b.mesh->get());
    return a.submesh < b.submesh;
  });
  // Transparent: sorting order first, then far to near; equal neighbours still share a draw.
  std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.viewDepth > b.viewDepth;
  });
}

void GlRenderer::State::MergeSmallMeshes(std::vector<DrawItem>& list) {
  // Small enough that moving it on the CPU costs less than the draw call it saves.
  constexpr size_t kMaxVertices = 600;
  // Merging is for many small pieces (fruit halves, debris). A mesh this large (bounds diagonal in
  // world units) is a piece of scenery, such as a ground chunk that the frustum test keeps or drops
  // on its own: drawn alone it costs one call, merged it would be moved and uploaded every frame.
  constexpr float kMaxWorldSize = 16;
  const size_t n = list.size();
  // A mesh (submesh) drawn once in this list: an instanced draw is already one call.
  auto single = [&](size_t i) {
    const DrawItem& it = list[i];
    return (*it.mesh)->positions.size() <= kMaxVertices && it.worldSize <= kMaxWorldSize &&
           (i == 0 || !SameBatch(list[i - 1], it)) && (i + 1 == n || !SameBatch(list[i + 1], it));
  };
  auto compatible = [](const DrawItem& a, const DrawItem& b) {
    return a.shader == b.shader && a.textured == b.textured && a.material == b.material;
  };
  std::vector<DrawItem> out;
  out.reserve(n);
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    if (single(i))
      while (j < n && compatible(list[i], list[j]) && single(j)) ++j;
    if (j - i < 2) {
      out.insert(out.end(), list.begin() + static_cast<std::ptrdiff_t>(i),
                 list.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
      continue;
    }
    if (mergedUsed == merged.size()) merged.push_back(std::make_shared<Mesh>());
    MeshPtr& slot = merged[mergedUsed++];
    Mesh& m = *slot;
    m.positions.clear();
    m.normals.clear();
    m.uvs.clear();
    m.colors.clear();
    m.indices.clear();
    DrawItem d = list[i];
    for (size_t k = i; k < j; ++k) {
      render_detail::AppendPlaced(m, **list[k].mesh, list[k].submesh, *list[k].world, mergeScratch);
      d.worldSize = std::max(d.worldSize, list[k].worldSize);
    }
    m.MarkChanged();
    d.mesh = &slot;
    d.submesh = 0;
    d.world = &identity;
    out.push_back(d);
    i = j;
  }
  list.swap(out);
}

void GlRenderer::State::DrawList(std::vector<DrawItem>& list, RendererStats& stats, Pass pass) {
  if (list.empty()) return;
  const bool transparent = pass == Pass::Alpha || pass == Pass::Additive;
  // Instance matrices for the whole list go up in one buffer; each batch points into it.
  instanceData.clear();
  batches.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    if (batches.empty() || !SameBatch(*batches.back().item, list[i]))
      batches.push_back(Batch{instanceData.size(), 0, &list[i], 0});
    instanceData.push_back(*list[i].world);
    ++batches.back().count;
    batches.back().size = std::max(batches.back().size, list[i].worldSize);
  }
  // Opaque: small things first, the ground last. Small objects mostly stand in front of the large
  // surfaces (road, terrain, meadow), and a large surface drawn last is shaded only where nothing
  // covers it; ordering by centre distance fails for ground planes, whose centre says nothing about
  // which pixels they own. Measured on the play scene: 22.5 → 20 ms a frame in software.
  if (!transparent)
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.size < b.size; });
  glBindBuffer(GL_ARRAY_BUFFER, instances.get());
  const size_t bytes = instanceData.size() * sizeof(Mat4);
  if (bytes > instanceCapacity) {
    instanceCapacity = std::max(bytes, instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData.data());
  // New and edited meshes go up before the first draw of the list: an upload between draws makes a
  // software driver finish the draws queued before it.
  for (const Batch& b : batches) meshes.Get(*b.item->mesh, instances.get());

  const gl::SceneProgram* bound = nullptr;
  for (const Batch& b : batches) {
    const DrawItem& it = *b.item;
    const Mesh& mesh = **it.mesh;
    gl::GpuMesh* g = meshes.Get(*it.mesh, instances.get());
    if (!g) continue;
    const SubMesh sm = mesh.GetSubMesh(it.submesh);
    if (sm.indexCount == 0 || static_cast<GLsizei>(sm.firstIndex + sm.indexCount) > g->indexCount) continue;
    const gl::SceneProgram* program = Program(it.shader, it.textured);
    if (!program) continue;
    const gl::SceneProgram& p = *program;
    if (&p != bound) {
      glUseProgram(p.program.get());
      bound = &p;
    }
    const Material& m = *it.material;
    NoteDrawState(static_cast<int>(it.shader) * 2 + (it.textured ? 1 : 0),
                  transparent && m.blend == BlendMode::Additive ? Pass::Additive : pass,
                  it.textured ? ShapeOf(m.mainTexture().get()) : 0);
    const Color c = m.color();
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    const Color fres = m.HasProperty("_FresnelColor") ? m.GetColor("_FresnelColor") : Color(0);
    glUniform3f(p.fresnel, fres.r, fres.g, fres.b);
    const Vec4 tiling = m.HasProperty("_Tiling") ? m.GetVector("_Tiling") : Vec4(1);
    glUniform2f(p.tiling, tiling.x, tiling.y);
    glUniform2f(p.offset, m.GetFloat("_offset_U"), m.GetFloat("_offset_V"));
    if (it.shader == SceneShader::Sky) {
      const Color top = m.HasProperty("_TopColor") ? m.GetColor("_TopColor") : Color(0.33f, 0.58f, 0.93f, 1);
      const Color bottom = m.HasProperty("_BottomColor") ? m.GetColor("_BottomColor") : Color(0.86f, 0.92f, 1, 1);
      const Color horizon = m.GetColor("_HorizonColor");
      glUniform4f(p.skyTop, top.r, top.g, top.b, top.a);
      glUniform4f(p.skyBottom, bottom.r, bottom.g, bottom.b, bottom.a);
      glUniform4f(p.skyHorizon, horizon.r, horizon.g, horizon.b, horizon.a);
      glUniform1f(p.skyHasHorizon, m.HasProperty("_HorizonColor") ? 1.0f : 0.0f);
      const Bounds& bb = mesh.GetBounds();
      const float h = bb.max.y - bb.min.y;
      glUniform2f(p.skyRange, bb.min.y, h > 0 ? 1.0f / h : 0.0f);
    }
    if (transparent) {
      if (m.blend == BlendMode::Additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        // Fog over an additive draw must fade it out, not add fog colour on top.
        glUniform3f(p.fogColor, 0, 0, 0);
      } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
    }
    if (it.textured) glBindTexture(GL_TEXTURE_2D, textures.Get(m.mainTexture().get()));
    if (it.shader == SceneShader::Reflective) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, reflections.Find(m.GetTexture("_ReflectionTex").get()));
      glActiveTexture(GL_TEXTURE0);
      glUniform1f(p.reflect, m.GetFloat("_ReflectionStrength"));
    }
    if (m.doubleSided || it.shader == SceneShader::Sky)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);

    glBindVertexArray(g->vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, instances.get());
    for (GLuint col = 0; col < 4; ++col)
      glVertexAttribPointer(gl::kModel + col, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                            reinterpret_cast<const void*>(b.first * sizeof(Mat4) + col * sizeof(Vec4)));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<uintptr_t>(sm.firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
    if (b.count > 1) ++stats.instancedDraws;
    stats.triangles += static_cast<int>(sm.indexCount / 3 * b.count);
    if (transparent && m.blend == BlendMode::Additive) glUniform3fv(p.fogColor, 1, &fogColor[0]);
  }
  glBindVertexArray(0);
}

}  // namespace engine
