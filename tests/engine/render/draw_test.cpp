// Queued draws, instancing, textures and the overlay, read back from a 64 × 64 frame.
#include <cstdio>
#include <functional>

#include "engine/core/log.h"
#include "engine/render/detail/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/overlay.h"
#include "engine/render/png_writer.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using DrawTest = RenderFixture;

TexturePtr Checker(Color left, Color right) {
  // 2 × 1 pixels, nearest filtering: the left half of a quad samples one, the right half the other.
  auto t = std::make_shared<Texture>();
  t->width = 2;
  t->height = 1;
  t->linearFilter = false;
  for (Color c : {left, right})
    for (int i = 0; i < 4; ++i) t->pixels.push_back(static_cast<uint8_t>(c[i] * 255 + 0.5f));
  return t;
}

TEST_F(DrawTest, QueuedDrawShowsForOneFrameOnly) {
  AddCamera();
  auto mesh = primitives::Cube();
  Graphics::DrawMesh(mesh, Unlit(Color(1, 0, 1, 1)), Mat4(1));
  Frame();
  EXPECT_TRUE(Near(Centre(), 255, 0, 255)) << Centre();
  Frame();
  EXPECT_TRUE(Near(Centre(), 0, 0, 0)) << Centre();
}

TEST_F(DrawTest, RenderNowRedrawsTheLastFrameWithItsQueuedDraws) {
  // Headless runs draw only the frame they write: that image must equal the frame's own.
  AddCamera();
  SetRenderingEnabled(*app, false);
  Graphics::DrawMesh(primitives::Cube(), Unlit(Color(1, 0, 1, 1)), Mat4(1));
  Frame();
  EXPECT_EQ(GetRendererStats(*app).framesRendered, 0);
  ASSERT_TRUE(RenderNow(*app));
  EXPECT_TRUE(Near(Centre(), 255, 0, 255)) << Centre();
}

TEST_F(DrawTest, QueuedDrawRespectsLayerAndSortingOrder) {
  AddCamera(Color(0, 0, 0, 1), 0, ~(1 << 8));
  auto quad = primitives::Quad(Vec2(4));
  auto red = Unlit(Color(1, 0, 0, 1)), green = Unlit(Color(0, 1, 0, 1));
  red->renderQueue = green->renderQueue = RenderQueue::Transparent;
  // Green is nearer but has the lower order: red, with the higher order, ends on top.
  Graphics::DrawMesh(quad, green, glm::translate(Mat4(1), Vec3(0, 0, -1)), 0, 0);
  Graphics::DrawMesh(quad, red, Mat4(1), 0, 5);
  Graphics::DrawMesh(primitives::Cube(Vec3(3)), Unlit(Color(1, 1, 1, 1)), Mat4(1), 8);
  Frame();
  EXPECT_TRUE(Near(Centre(), 255, 0, 0)) << Centre();
}

TEST_F(DrawTest, RepeatedMeshAndMaterialBecomeOneInstancedDraw) {
  AddCamera();
  auto mesh = primitives::Cube(Vec3(0.1f));
  auto shared = Unlit(Color(1, 1, 1, 1));
  for (int i = 0; i < 50; ++i) AddMesh("c", mesh, shared, Vec3((i % 10) * 0.2f - 1, (i / 10) * 0.2f - 0.5f, 0));
  // A material of its own breaks the batch for that one object only.
  AddMesh("odd", mesh, Unlit(Color(1, 0, 0, 1)), Vec3(0, 0.8f, 0));
  Frame();
  const RendererStats& s = GetRendererStats(*app);
  EXPECT_EQ(s.objects, 51);
  EXPECT_EQ(s.drawCalls, 2);
  EXPECT_EQ(s.instancedDraws, 1);
}

TEST_F(DrawTest, ObjectsOutsideTheViewAreNotDrawn) {
  AddCamera();
  AddMesh("in view", primitives::Cube(), Unlit(Color(1, 1, 1, 1)));
  AddMesh("behind", primitives::Cube(), Unlit(Color(1, 1, 1, 1)), Vec3(0, 0, -20));
  AddMesh("far left", primitives::Cube(), Unlit(Color(1, 1, 1, 1)), Vec3(-50, 0, 0));
  Frame();
  EXPECT_EQ(GetRendererStats(*app).objects, 1);
}

TEST_F(DrawTest, TextureColoursReachTheScreenAndScroll) {
  AddCamera();
  auto m = Unlit(Color(1, 1, 1, 1));
  m->SetMainTexture(Checker(Color(1, 0, 0, 1), Color(0, 0, 1, 1)));
  AddMesh("quad", primitives::Quad(Vec2(4)), m);
  Frame();
  EXPECT_TRUE(Near(Pixel(kSize / 2 - 8, kSize / 2), 255, 0, 0)) << Pixel(kSize / 2 - 8, kSize / 2);
  EXPECT_TRUE(Near(Pixel(kSize / 2 + 8, kSize / 2), 0, 0, 255)) << Pixel(kSize / 2 + 8, kSize / 2);
  // Half a texture width of "_offset_U" swaps the halves (clamped edges: sample past the right).
  m->mainTexture()->repeat = true;
  m->mainTexture()->MarkChanged();
  m->SetFloat("_offset_U", 0.5f);
  Frame();
  EXPECT_EQ(GetRendererStats(*app).textureUploads, 1);
  EXPECT_TRUE(Near(Pixel(kSize / 2 - 8, kSize / 2), 0, 0, 255)) << Pixel(kSize / 2 - 8, kSize / 2);
}

// A filtered picture seen much smaller than its size samples its mip levels: stripes of red and
// blue eight texels wide, seen a few pixels wide, show their mean (without levels, or with levels
// not made from the picture, the texture would be incomplete and black, or one stripe's colour).
// Odd sides and sides of unequal length make their levels too.
TEST_F(DrawTest, AMinifiedPictureShowsTheMeanOfItsTexels) {
  AddCamera(Color(0, 1, 0, 1));
  const int sizes[][2] = {{64, 64}, {63, 63}, {64, 16}, {33, 64}};
  for (const auto& wh : sizes) {
    std::vector<uint8_t> px;
    for (int y = 0; y < wh[1]; ++y)
      for (int x = 0; x < wh[0]; ++x) {
        const bool red = (x + 4) / 8 % 2 == 0;
        px.insert(px.end(), {static_cast<uint8_t>(red ? 255 : 0), 0, static_cast<uint8_t>(red ? 0 : 255), 255});
      }
    auto m = Unlit(Color(1));
    m->SetMainTexture(Texture::FromPixels(wh[0], wh[1], std::move(px)));
    GameObject* far = AddMesh("far", primitives::Quad(Vec2(0.3f)), m);
    GameObject* near = AddMesh("near", primitives::Quad(Vec2(4)), m, Vec3(0, 0, 1));
    near->SetActive(false);
    Frame();
    const Rgba small = Centre();
    EXPECT_NEAR(small.r, 128, 20) << wh[0] << " x " << wh[1] << ": " << small;
    EXPECT_NEAR(small.b, 128, 20) << wh[0] << " x " << wh[1] << ": " << small;
    EXPECT_LE(small.g, 2) << small;
    // Seen at about its size, the same picture shows its stripes.
    far->SetActive(false);
    near->SetActive(true);
    Frame();
    EXPECT_TRUE(Near(Centre(), 255, 0, 0, 8)) << wh[0] << " x " << wh[1] << ": " << Centre();
    Destroy(far);
    Destroy(near);
    Frame();
  }
}

TEST_F(DrawTest, GpuCopiesOfDroppedTexturesAndMeshesAreReleased) {
  AddCamera();
  TexturePtr kept = Checker(Color(0, 1, 0, 1), Color(0, 1, 0, 1));
  auto keptMaterial = Unlit(Color(1, 1, 1, 1));
  keptMaterial->SetMainTexture(kept);
  GameObject* keeper = AddMesh("kept", primitives::Cube(), keptMaterial);
  std::vector<GameObject*> labels;
  for (int i = 0; i < 10; ++i) {
    // Ten short-lived textures and meshes, as a changing label or a sliced piece would make.
    auto m = Unlit(Color(1, 1, 1, 1));
    m->SetMainTexture(Checker(Color(1, 0, 0, 1), Color(1, 0, 0, 1)));
    labels.push_back(AddMesh("label", primitives::Quad(Vec2(0.1f)), m, Vec3(i * 0.1f - 0.5f, 0.8f, 0)));
  }
  Frame();
  EXPECT_EQ(GetRendererStats(*app).residentTextures, 11);
  EXPECT_EQ(GetRendererStats(*app).residentMeshes, 11);
  for (GameObject* o : labels) Destroy(o);
  keeper->SetActive(false);  // alive, but not drawn for a long while
  for (int i = 0; i < 700; ++i) Frame();
  EXPECT_EQ(GetRendererStats(*app).residentTextures, 0);
  EXPECT_EQ(GetRendererStats(*app).residentMeshes, 1);  // the kept cube's mesh still exists
  keeper->SetActive(true);
  Frame();
  EXPECT_TRUE(Near(Centre(), 0, 255, 0)) << Centre();  // uploaded again from its pixels
}

TEST_F(DrawTest, PicturesFromFilesFreeTheirPixelsAfterUploadAndKeepTheirGpuCopyWhileTheyLive) {
  AddCamera();
  const std::string file = ::testing::TempDir() + "draw_test_green.png";
  ASSERT_TRUE(WritePng(file, {0, 255, 0, 255, 0, 255, 0, 255}, 2, 1));
  TexturePtr green = LoadTextureFile(file);
  ASSERT_TRUE(green);
  ASSERT_EQ(green->pixels.size(), 8u);
  TexturePtr made = Checker(Color(1, 0, 0, 1), Color(1, 0, 0, 1));  // pixels made in code may be edited
  auto m = Unlit(Color(1, 1, 1, 1));
  m->SetMainTexture(green);
  auto side = Unlit(Color(1, 1, 1, 1));
  side->SetMainTexture(made);
  GameObject* quad = AddMesh("quad", primitives::Quad(Vec2(4)), m);
  AddMesh("side", primitives::Quad(Vec2(0.2f)), side, Vec3(1.5f, 1.5f, -0.1f));
  Frame();
  EXPECT_TRUE(Near(Centre(), 0, 255, 0)) << Centre();
  EXPECT_TRUE(green->pixels.empty());  // the GPU copy is now the only one
  EXPECT_EQ(made->pixels.size(), 8u);
  quad->SetActive(false);
  for (int i = 0; i < 700; ++i) Frame();                  // longer than an unused copy of a texture with pixels lasts
  EXPECT_EQ(GetRendererStats(*app).residentTextures, 2);  // the hidden quad's and the side quad's
  quad->SetActive(true);
  Frame();
  EXPECT_TRUE(Near(Centre(), 0, 255, 0)) << Centre();  // white if the copy had been dropped
  // Once the texture is gone, so is its copy.
  Destroy(quad);
  m.reset();
  green.reset();
  for (int i = 0; i < 61; ++i) Frame();
  EXPECT_EQ(GetRendererStats(*app).residentTextures, 1);  // only the side quad's
}

TEST_F(DrawTest, ARendererMadeAgainAfterALostContextReadsFreedPicturesFromTheirFilesAgain) {
  // What a page does when the browser restores a lost WebGL context: every GL object is gone and
  // the renderer is made again over the same scene and resources.
  AddCamera();
  const std::string file = ::testing::TempDir() + "draw_test_restore.png";
  ASSERT_TRUE(WritePng(file, {0, 0, 255, 255, 0, 0, 255, 255}, 2, 1));
  TexturePtr blue = LoadTextureFile(file);
  ASSERT_TRUE(blue);
  auto m = Unlit(Color(1, 1, 1, 1));
  m->SetMainTexture(blue);
  AddMesh("quad", primitives::Quad(Vec2(4)), m);
  Frame();
  const Rgba before = Centre();
  ASSERT_TRUE(Near(before, 0, 0, 255)) << before;
  ASSERT_TRUE(blue->pixels.empty()) << "freed after the first upload";

  DetachRenderer(*app);
  ASSERT_TRUE(AttachRenderer(*app, kSize, kSize));
  Frame();
  EXPECT_TRUE(Near(Centre(), before.r, before.g, before.b)) << Centre() << " (white: the picture was not made again)";
  EXPECT_TRUE(blue->pixels.empty()) << "freed again once uploaded";

  // A picture whose file went away meanwhile draws white, with a line naming the file.
  std::remove(file.c_str());
  DetachRenderer(*app);
  ASSERT_TRUE(AttachRenderer(*app, kSize, kSize));
  LogCapture log;
  Frame();
  EXPECT_TRUE(Near(Centre(), 255, 255, 255)) << Centre();
  EXPECT_TRUE(log.Contains(file)) << "the log names the file that could not be read again";
}

TEST_F(DrawTest, EditedMeshIsUploadedAgain) {
  AddCamera();
  auto mesh = primitives::Cube(Vec3(0.2f));
  AddMesh("m", mesh, Unlit(Color(1, 1, 1, 1)));
  Frame();
  ASSERT_TRUE(Near(Pixel(kSize / 2 + 12, kSize / 2), 0, 0, 0));
  Frame();
  EXPECT_EQ(GetRendererStats(*app).meshUploads, 0);  // unchanged: nothing sent again
  for (Vec3& p : mesh->positions) p *= 20.0f;
  mesh->MarkChanged();
  Frame();
  EXPECT_EQ(GetRendererStats(*app).meshUploads, 1);
  EXPECT_TRUE(Near(Pixel(kSize / 2 + 12, kSize / 2), 255, 255, 255)) << Pixel(kSize / 2 + 12, kSize / 2);
}

TEST_F(DrawTest, OverlayDrawsOverTheSceneInOrderWithClipping) {
  AddCamera(Color(0, 0, 1, 1));
  AddMesh("cube", primitives::Cube(Vec3(3)), Unlit(Color(0, 1, 0, 1)));
  OverlayList& o = Overlay();
  // Filled after the frame's start, as the UI does.
  app->afterSimulation = [&] {
    const Vec2 uv[4] = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
    const Vec2 whole[4] = {Vec2(0, 0), Vec2(0, 64), Vec2(64, 64), Vec2(64, 0)};
    o.AddQuad(nullptr, whole, uv, Color(1, 0, 0, 0.5f));
    // Opaque white, clipped to the bottom-left 16 × 16 pixels.
    o.AddQuad(nullptr, whole, uv, Color(1, 1, 1, 1), Vec4(0, 0, 16, 16));
  };
  Frame();
  EXPECT_TRUE(Near(Centre(), 128, 128, 0)) << Centre();          // half red over the green cube
  EXPECT_TRUE(Near(Pixel(5, 5), 255, 255, 255)) << Pixel(5, 5);  // inside the clip
  EXPECT_TRUE(Near(Pixel(5, 40), 128, 0, 128)) << Pixel(5, 40);  // outside it: half red over blue
  app->afterSimulation = nullptr;
  Frame();
  EXPECT_TRUE(o.draws.empty());
  EXPECT_TRUE(Near(Centre(), 0, 255, 0)) << Centre();
}

TEST_F(DrawTest, IdenticalFramesAreCountedAndAnyChangeResetsTheCount) {
  AddCamera();
  GameObject* cube = AddMesh("cube", primitives::Cube(), Unlit(Color(1, 1, 1, 1)));
  cube->GetComponent<MeshRenderer>()->sharedMaterial()->SetMainTexture(Checker(Color(1), Color(1)));
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(GetRendererStats(*app).unchangedFrames, 2);
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"moved", [&] { cube->transform().Translate(Vec3(0.01f, 0, 0)); }},
      {"material edited", [&] { cube->GetComponent<MeshRenderer>()->sharedMaterial()->SetFloat("_offset_U", 0.5f); }},
      {"mesh edited", [&] { cube->GetComponent<MeshFilter>()->mesh->MarkChanged(); }},
      {"texture edited", [&] { cube->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture()->MarkChanged(); }},
      {"overlay quad",
       [&] {
         app->afterSimulation = [] {
           const Vec2 q[4] = {Vec2(0, 0), Vec2(0, 4), Vec2(4, 4), Vec2(4, 0)};
           Overlay().AddQuad(nullptr, q, q, Color(1));
         };
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    Frame();
    EXPECT_EQ(GetRendererStats(*app).unchangedFrames, 0);
    app->afterSimulation = nullptr;
    // At rest again (for the overlay, after the frame in which the quad went away).
    Frame();
    Frame();
    EXPECT_GE(GetRendererStats(*app).unchangedFrames, 1);
  }
}

// A screen at rest skips the frames that would repeat the last picture: no GL work, the
// framebuffer keeps the picture, and any change of what decides it draws again at once.
TEST_F(DrawTest, SkippingUnchangedFramesDrawsOnlyWhenThePictureChanges) {
  AddCamera();
  GameObject* cube = AddMesh("cube", primitives::Cube(), Unlit(Color(0, 1, 0, 1)));
  SetSkipUnchangedFrames(*app, true);
  auto drawn = [&] { return GetRendererStats(*app).framesRendered; };
  Frame();
  const int64_t first = drawn();
  EXPECT_GT(first, 0);
  Frame();
  Frame();
  EXPECT_EQ(drawn(), first);
  EXPECT_EQ(GetRendererStats(*app).framesSkipped, 2);
  EXPECT_TRUE(Near(Centre(), 0, 255, 0)) << Centre();  // still the last picture
  struct Change {
    std::function<void()> apply;
    bool queuedEachFrame;  // an overlay quad: its going away is a change too
  };
  const Change changes[] = {
      {[&] { cube->transform().Translate(Vec3(0.01f, 0, 0)); }, false},
      {[&] { cube->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor("_Color", Color(0, 0, 1, 1)); }, false},
      {[&] {
         app->afterSimulation = [] {
           const Vec2 q[4] = {Vec2(0, 0), Vec2(0, 4), Vec2(4, 4), Vec2(4, 0)};
           Overlay().AddQuad(nullptr, q, q, Color(1));
         };
       },
       true},
  };
  int64_t expected = first;
  for (const Change& c : changes) {
    c.apply();
    Frame();
    EXPECT_EQ(drawn(), ++expected);
    Frame();
    EXPECT_EQ(drawn(), expected);
    app->afterSimulation = nullptr;
    Frame();
    if (c.queuedEachFrame) ++expected;
    EXPECT_EQ(drawn(), expected);
  }
  EXPECT_TRUE(Near(Centre(), 0, 0, 255)) << Centre();
  SetSkipUnchangedFrames(*app, false);
  Frame();
  EXPECT_EQ(drawn(), expected + 1);  // off: every frame draws
}

// Small meshes of one material, each drawn once, become one draw merged on the CPU: the picture
// is the one the same shapes give as one instanced mesh, lighting of turned and stretched
// placements and the second submesh of a two-material mesh included.
TEST_F(DrawTest, SmallMeshesOfOneMaterialMergeIntoOneDrawWithTheSamePicture) {
  GameObject* sun = CreateObject("Sun");
  sun->transform().SetEulerAngles(Vec3(40, 30, 0));
  sun->AddComponent<Light>();
  AddCamera();
  MaterialPtr skin = Material::Create("Standard");
  skin->SetColor(Color(0.9f, 0.5f, 0.2f, 1));
  MaterialPtr flesh = Material::Create("Standard");
  flesh->SetColor(Color(0.3f, 0.8f, 0.4f, 1));
  // Two submeshes: the first half of the triangles, then the rest.
  auto twoPart = [] {
    MeshPtr m = primitives::Sphere(0.45f, 10, 8);  // slanted normals: a stretch turns them
    const uint32_t half = static_cast<uint32_t>(m->indices.size() / 6 * 3);
    m->submeshes = {{0, half}, {half, static_cast<uint32_t>(m->indices.size()) - half}};
    return m;
  };
  const MeshPtr shared = twoPart();
  std::vector<GameObject*> pieces;
  auto picture = [&](bool ownMeshes) {
    for (GameObject* o : pieces) o->SetActive(false);
    pieces.clear();
    for (int i = 0; i < 6; ++i) {
      GameObject* o = AddMesh("piece", ownMeshes ? twoPart() : shared, skin,
                              Vec3(-1.6f + 0.65f * static_cast<float>(i), 0.4f * static_cast<float>(i % 2), 0));
      o->GetComponent<MeshRenderer>()->materials = {skin, flesh};
      o->transform().SetEulerAngles(Vec3(25.0f * static_cast<float>(i), 40, 10));
      o->transform().SetLocalScale(Vec3(0.5f, 0.9f, 0.7f));
      pieces.push_back(o);
    }
    Frame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(ReadFramePixels(*app, px, w, h));
    return px;
  };
  const std::vector<uint8_t> instanced = picture(false);
  EXPECT_EQ(GetRendererStats(*app).drawCalls, 2);  // one instanced draw per submesh
  const std::vector<uint8_t> merged = picture(true);
  EXPECT_EQ(GetRendererStats(*app).drawCalls, 2);  // one merged draw per material
  ASSERT_EQ(instanced.size(), merged.size());
  int worst = 0, lit = 0;
  for (size_t i = 0; i < merged.size(); ++i) {
    worst = std::max(worst, std::abs(static_cast<int>(merged[i]) - static_cast<int>(instanced[i])));
    lit += i % 4 == 0 && merged[i] > 0 ? 1 : 0;
  }
  EXPECT_LE(worst, 2);
  EXPECT_GT(lit, 200);  // the pieces cover a good part of the picture
}

TEST_F(DrawTest, LargeMeshesOfFewVerticesAreDrawnOnTheirOwnNotMerged) {
  // Ground chunks: a few vertices each but tens of units across. Merged, they would be moved and
  // uploaded again every frame; each stays its own draw and its one upload.
  AddCamera();
  MaterialPtr ground = Unlit(Color(0.3f, 0.8f, 0.3f, 1));
  for (int i = 0; i < 3; ++i) {
    GameObject* o =
        AddMesh("chunk", primitives::Quad(Vec2(1)), ground, Vec3(-1.2f + 1.2f * static_cast<float>(i), 0, 20));
    o->transform().SetLocalScale(Vec3(30));  // 42 units across, four vertices
  }
  Frame();
  EXPECT_EQ(GetRendererStats(*app).drawCalls, 3);
  Frame();
  EXPECT_EQ(GetRendererStats(*app).meshUploads, 0);  // nothing merged afresh
}

// Below a render scale of 1 the scene is drawn smaller and stretched over the whole screen; the
// interface stays at full resolution (a one-pixel quad covers exactly one pixel), and a change of
// scale is a change of picture.
TEST_F(DrawTest, RenderScaleShrinksTheSceneButNotTheInterface) {
  AddCamera(Color(0, 0, 1, 1));
  AddMesh("cube", primitives::Cube(), Unlit(Color(0, 1, 0, 1)));
  app->afterSimulation = [] {
    const Vec2 q[4] = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
    Overlay().AddQuad(nullptr, q, q, Color(1, 0, 0, 1));
  };
  SetSkipUnchangedFrames(*app, true);
  Frame();
  const int64_t drawn = GetRendererStats(*app).framesRendered;
  SetRenderScale(*app, 0.5f);
  Frame();
  EXPECT_EQ(GetRendererStats(*app).framesRendered, drawn + 1);
  EXPECT_TRUE(Near(Centre(), 0, 255, 0)) << Centre();                                        // the cube, centred
  EXPECT_TRUE(Near(Pixel(kSize - 1, kSize - 1), 0, 0, 255)) << Pixel(kSize - 1, kSize - 1);  // sky to the corner
  EXPECT_TRUE(Near(Pixel(0, 0), 255, 0, 0)) << Pixel(0, 0);                                  // the interface pixel
  EXPECT_TRUE(Near(Pixel(1, 1), 0, 0, 255)) << Pixel(1, 1);                                  // and only that one
  app->afterSimulation = nullptr;
}

// A software renderer stretches the scaled scene with nearest filtering (a linear stretch costs it
// a shaded full-screen pass): every screen pixel is one pixel of the target, so along an edge
// between two flat colours no pixel is a mix of both, as a linear stretch by 2 would make.
TEST_F(DrawTest, ASoftwareRendererStretchesTheScaledSceneWithoutBlendingNeighbours) {
  if (!gl::RendererIsSoftware()) GTEST_SKIP() << "a GPU stretches linearly";
  AddCamera(Color(0, 1, 0, 1));
  AddMesh("cube", primitives::Cube(), Unlit(Color(1, 0, 0, 1)));
  SetRenderScale(*app, 0.5f);
  Frame();
  int red = 0, green = 0, mixed = 0;
  for (int y : {kSize / 4, kSize / 2, 3 * kSize / 4})
    for (int x = 0; x < kSize; ++x) {
      const Rgba p = Pixel(x, y);
      if (Near(p, 255, 0, 0))
        ++red;
      else if (Near(p, 0, 255, 0))
        ++green;
      else
        ++mixed;
    }
  EXPECT_GT(red, 0);
  EXPECT_GT(green, 0);
  EXPECT_EQ(mixed, 0);
}

TEST_F(DrawTest, OverlaySamplesItsTexture) {
  AddCamera();
  TexturePtr t = Checker(Color(1, 0, 0, 1), Color(0, 1, 0, 1));
  app->afterSimulation = [&] {
    const Vec2 uv[4] = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
    const Vec2 whole[4] = {Vec2(0, 0), Vec2(0, 64), Vec2(64, 64), Vec2(64, 0)};
    Overlay().AddQuad(t.get(), whole, uv, Color(1, 1, 1, 1));
  };
  Frame();
  EXPECT_TRUE(Near(Pixel(10, 30), 255, 0, 0)) << Pixel(10, 30);
  EXPECT_TRUE(Near(Pixel(54, 30), 0, 255, 0)) << Pixel(54, 30);
  EXPECT_NE(t->glName, 0u);
}

TEST_F(DrawTest, NothingIsDrawnWhileRenderingIsSwitchedOff) {
  AddCamera(Color(1, 0, 0, 1));
  SetRenderingEnabled(*app, false);
  Frame();
  EXPECT_EQ(GetRendererStats(*app).framesRendered, 0);
  SetRenderingEnabled(*app, true);
  Frame();
  EXPECT_EQ(GetRendererStats(*app).framesRendered, 1);
  EXPECT_TRUE(Near(Centre(), 255, 0, 0));
}

}  // namespace
}  // namespace render_test
