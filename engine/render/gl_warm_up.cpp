// The warm-up: before the frames that need them, every program linked and one pixel drawn in each
// state a draw can be in, so that a driver builds its shader variants early.
#include <memory>

#include "engine/render/detail/gl_renderer_state.h"
#include "engine/render/overlay.h"

namespace engine {

using gl::SceneShader;
using render_detail::DrawItem;
using render_detail::OverlayShapeOf;
using render_detail::Pass;

void GlRenderer::WarmUp() {
  State& s = *state_;
  if (s.warmSteps.empty()) s.PlanWarmUp();
}

int GlRenderer::WarmUpsLeft() const { return static_cast<int>(state_->warmSteps.size() - state_->warmNext); }

void GlRenderer::State::PlanWarmUp() {
  // Stand-ins for the usual texture shapes (filtered, clamped, mipmapped; sides both a power of two
  // or neither), so the driver's per-texture variants are built as well: llvmpipe builds its
  // sampling code per such shape. Pictures with one side a power of two and one not are rare and
  // are left to be built when first drawn.
  const int sides[][2] = {{4, 4}, {6, 6}};
  for (bool chained : {true, false}) {
    for (const auto& wh : sides) {
      std::vector<uint8_t> px(static_cast<size_t>(wh[0] * wh[1]) * 4, 255);
      warmTextures.push_back(Texture::FromPixels(wh[0], wh[1], std::move(px), "warm-up"));
      warmChained.push_back(chained);
    }
  }
  // One triangle over the whole viewport, wound as the engine's meshes are (clockwise).
  warmMesh = std::make_shared<Mesh>();
  warmMesh->positions = {Vec3(-1, -1, 0.5f), Vec3(-1, 3, 0.5f), Vec3(3, -1, 0.5f)};
  warmMesh->normals.assign(3, Vec3(0, 0, -1));
  warmMesh->uvs = {Vec2(0, 0), Vec2(0, 2), Vec2(2, 0)};
  warmMesh->colors.assign(3, Color(1));
  warmMesh->indices = {0, 1, 2};
  warmMesh->MarkChanged();

  using K = WarmStep::Kind;
  warmSteps.push_back({K::Link});
  const int shapes = static_cast<int>(warmTextures.size());
  for (int t = 0; t < shapes; ++t) warmSteps.push_back({K::Upload, SceneShader::Standard, Pass::Opaque, t});
  // In the order a first frame needs them: the scene's opaque and sky draws, the interface, then
  // what only effects and cutting use.
  // 3D draws always sample a chain: the stand-ins without one are for the interface only.
  auto scene = [&](SceneShader shader, Pass pass) {
    for (int t = -1; t < shapes; ++t)
      if (t < 0 || warmChained[static_cast<size_t>(t)]) warmSteps.push_back({K::Scene, shader, pass, t});
  };
  scene(SceneShader::Standard, Pass::Opaque);
  scene(SceneShader::Unlit, Pass::Opaque);
  scene(SceneShader::Sky, Pass::Background);
  for (int t = -1; t < shapes; ++t) warmSteps.push_back({K::Overlay, SceneShader::Standard, Pass::Overlay, t});
  for (Pass pass : {Pass::Alpha, Pass::Additive}) {
    scene(SceneShader::Standard, pass);
    scene(SceneShader::Unlit, pass);
  }
  if (reflections.on()) scene(SceneShader::Reflective, Pass::Opaque);
}

int GlRenderer::State::RunWarmUp(int budget) {
  if (warmNext >= warmSteps.size()) return 0;
  // Draws touch pixel (0, 0) only; uploads run as in a frame, without the scissor (with it, a
  // driver may pick another way to build mipmaps, and warm the wrong one).
  auto onePixel = [](bool on) {
    if (on) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, 0, 1, 1);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  };
  ++viewSerial;
  view = ViewUniforms{};  // identity: the triangle's positions are already clip coordinates
  static const char* const kShaderNames[] = {"Standard", "Unlit", "Sky", "Standard"};
  int done = 0;
  while (done < budget && warmNext < warmSteps.size()) {
    ++done;
    const WarmStep w = warmSteps[warmNext++];
    Texture* texture = w.texture >= 0 ? warmTextures[static_cast<size_t>(w.texture)].get() : nullptr;
    switch (w.kind) {
      case WarmStep::Link:
        for (int i = 0; i < kScenePrograms; ++i) Program(static_cast<SceneShader>(i / 2), i % 2 == 1);
        break;
      case WarmStep::Upload:
        onePixel(false);
        textures.Get(texture, warmChained[static_cast<size_t>(w.texture)]);
        break;
      case WarmStep::Overlay: {
        onePixel(true);
        BeginOverlayState(1, 1);
        glBindVertexArray(overlayVao.get());
        const OverlayVertex quad[4] = {{Vec2(0, 0), Vec2(0, 0), Color(1)},
                                       {Vec2(0, 1), Vec2(0, 1), Color(1)},
                                       {Vec2(1, 1), Vec2(1, 1), Color(1)},
                                       {Vec2(1, 0), Vec2(1, 0), Color(1)}};
        glBindBuffer(GL_ARRAY_BUFFER, overlayVertices.get());
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
        EnsureOverlayQuads(1);
        const bool chained = w.texture < 0 || warmChained[static_cast<size_t>(w.texture)];
        const GLuint bound = textures.Get(texture, chained);
        glBindTexture(GL_TEXTURE_2D, bound);
        NoteDrawState(kScenePrograms, Pass::Overlay, OverlayShapeOf(texture, textures.HasChain(bound)));
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        break;
      }
      case WarmStep::Scene: {
        Material m(kShaderNames[static_cast<int>(w.shader)]);
        m.renderQueue = w.pass == Pass::Opaque       ? RenderQueue::Opaque
                        : w.pass == Pass::Background ? RenderQueue::Background
                                                     : RenderQueue::Transparent;
        m.blend = w.pass == Pass::Additive ? BlendMode::Additive : BlendMode::Alpha;
        if (texture) m.SetMainTexture(warmTextures[static_cast<size_t>(w.texture)]);
        std::vector<DrawItem> list{DrawItem{&warmMesh, &m, 0, w.shader, texture != nullptr, &identity, 0, 0, 0}};
        // The pass's state as DrawView sets it.
        onePixel(true);
        glViewport(0, 0, 1, 1);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(w.pass == Pass::Opaque ? GL_TRUE : GL_FALSE);
        if (w.pass == Pass::Alpha || w.pass == Pass::Additive)
          glEnable(GL_BLEND);
        else
          glDisable(GL_BLEND);
        RendererStats scratch;
        DrawList(list, scratch, w.pass == Pass::Additive ? Pass::Alpha : w.pass);
        glDisable(GL_BLEND);
        break;
      }
    }
  }
  // The pixel drawn into goes back to what a clear leaves; the frame's own drawing follows.
  onePixel(true);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  ++viewSerial;
  return done;
}

}  // namespace engine
