// The interface pass: the overlay's quads over the finished scene, at full size.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/detail/gl_renderer_state.h"
#include "engine/render/overlay.h"

namespace engine {

using render_detail::OverlayShapeOf;
using render_detail::Pass;

// The quad indices never depend on the vertices, so the buffer is rebuilt only to grow, at least
// doubling: at capacity 100, a request for 101 gives 200 and one for 500 gives 500. The overlay's
// vertex array must be bound on entry, because the element buffer binding made here is stored in
// it.
void GlRenderer::State::EnsureOverlayQuads(size_t quads) {
  if (quads <= overlayQuadCapacity) return;
  overlayQuadCapacity = std::max(quads, overlayQuadCapacity * 2);
  std::vector<uint32_t> idx;
  idx.reserve(overlayQuadCapacity * 6);
  for (uint32_t q = 0; q < overlayQuadCapacity; ++q) {
    const uint32_t v = q * 4;  // corners: bottom-left, top-left, top-right, bottom-right
    // Two triangles sharing the diagonal: quad 1 has v = 4 and gives 4, 5, 6 and 4, 6, 7.
    idx.insert(idx.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
}

void GlRenderer::State::BeginOverlayState(int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Alpha stays out of the framebuffer here too (see RenderCamera), also on a frame no camera drew.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The program must be current before the uniform below, which is written to whichever program is
  // in use.
  glUseProgram(overlay.program.get());
  glUniform2f(overlay.screen, static_cast<float>(width), static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::State::DrawOverlay(int width, int height, RendererStats& stats) {
  OverlayList& list = Overlay();
  // Hashed before the early return, so an interface that has just become empty still changes the
  // frame's hash.
  HashOverlay(hash);
  if (list.draws.empty() || list.vertices.empty()) return;
  const size_t quads = list.vertices.size() / 4;
  glBindVertexArray(overlayVao.get());
  glBindBuffer(GL_ARRAY_BUFFER, overlayVertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(OverlayVertex)),
               list.vertices.data(), GL_STREAM_DRAW);
  EnsureOverlayQuads(quads);
  BeginOverlayState(width, height);
  for (const OverlayDraw& d : list.draws) {
    // Skips a draw with less than one whole quad or one that reaches past the uploaded vertices.
    if (d.vertexCount < 4 || d.firstVertex + d.vertexCount > list.vertices.size()) continue;
    // A clip without width or height means unclipped, not hidden; the scissor left by the previous
    // draw then has to be switched off.
    const bool clip = d.clip.z > 0 && d.clip.w > 0;
    if (clip) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(d.clip.x), static_cast<GLint>(d.clip.y), static_cast<GLsizei>(d.clip.z),
                static_cast<GLsizei>(d.clip.w));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    const GLuint bound = textures.Get(d.texture, d.minified);
    glBindTexture(GL_TEXTURE_2D, bound);
    NoteDrawState(kScenePrograms, Pass::Overlay, OverlayShapeOf(d.texture, textures.HasChain(bound)));
    double covered = 0;
    for (uint32_t v = d.firstVertex; v + 3 < d.firstVertex + d.vertexCount; v += 4) {
      const Vec2 p0 = list.vertices[v].position, p1 = list.vertices[v + 1].position;
      const Vec2 p2 = list.vertices[v + 2].position, p3 = list.vertices[v + 3].position;
      auto cross = [](Vec2 a, Vec2 b) { return static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x; };
      // Half the cross products of both triangles gives the quad's area: 10 by 4 yields (40 + 40)
      // * 0.5 = 40. Overlapping quads each count in full, and the clip is not subtracted.
      covered += (std::fabs(cross(p1 - p0, p2 - p0)) + std::fabs(cross(p2 - p0, p3 - p0))) * 0.5;
    }
    stats.overlayPixels += static_cast<int64_t>(covered + 0.5);
    // Four vertices become six indices: firstVertex 8 with vertexCount 8 draws 12 indices from
    // index 12, byte offset 48. A draw has to start on a multiple of four, as the division rounds
    // down to a whole quad.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.vertexCount / 4 * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(d.firstVertex / 4 * 6) * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
  // Scissor and depth mask also limit glClear, so leaving them set would affect later clears.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine
