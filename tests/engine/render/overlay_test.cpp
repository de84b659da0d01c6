// The overlay's quads cut to their pictures' opaque area, and the mip chains the overlay asks for.
#include <cmath>

#include "engine/render/overlay.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

// `side` × `side` and clear but for a block of 8 × 4 texels in the middle (columns 4 … 11 and rows
// 6 … 9 of a 16-texel picture, rows bottom-up), shaded so that any change in where it is sampled
// shows, with a half-transparent column on its left.
std::vector<uint8_t> BlobPixels(int side) {
  std::vector<uint8_t> px(static_cast<size_t>(side * side * 4), 0);
  const int x0 = side / 2 - 4, y0 = side / 2 - 2;
  for (int y = y0; y < y0 + 4; ++y)
    for (int x = x0; x < x0 + 8; ++x) {
      uint8_t* p = &px[static_cast<size_t>(y * side + x) * 4];
      p[0] = static_cast<uint8_t>(40 + (x - x0) * 27);
      p[1] = static_cast<uint8_t>(250 - (y - y0) * 41);
      p[2] = static_cast<uint8_t>((x * y * 13) % 256);
      p[3] = x == x0 ? 128 : 255;
    }
  return px;
}

TexturePtr Blob(bool measured, int side = 16) {
  TexturePtr t = Texture::FromPixels(side, side, BlobPixels(side), "blob");
  if (measured) t->MeasureOpaqueArea();
  return t;
}

struct Quad {
  Vec2 pos[4];
  Vec2 uv[4];
};

// Corners bottom-left, top-left, top-right, bottom-right of `size` at `origin`, turned `degrees`
// about the origin; the texture coordinates `uvLo` … `uvHi` along them.
Quad MakeQuad(Vec2 origin, Vec2 size, float degrees = 0, Vec2 uvLo = Vec2(0), Vec2 uvHi = Vec2(1)) {
  const float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
  auto turn = [&](Vec2 p) { return origin + Vec2(c * p.x - s * p.y, s * p.x + c * p.y); };
  Quad q;
  const Vec2 local[4] = {Vec2(0, 0), Vec2(0, size.y), size, Vec2(size.x, 0)};
  const Vec2 uvs[4] = {uvLo, Vec2(uvLo.x, uvHi.y), uvHi, Vec2(uvHi.x, uvLo.y)};
  for (int i = 0; i < 4; ++i) {
    q.pos[i] = turn(local[i]);
    q.uv[i] = uvs[i];
  }
  return q;
}

// The texture coordinate the quad `q` maps the screen point `p` to (q a parallelogram).
Vec2 UvAt(const Quad& q, Vec2 p) {
  const Vec2 e = q.pos[3] - q.pos[0], f = q.pos[1] - q.pos[0], d = p - q.pos[0];
  const float det = e.x * f.y - e.y * f.x;
  const float a = (d.x * f.y - d.y * f.x) / det, b = (e.x * d.y - e.y * d.x) / det;
  return q.uv[0] + a * (q.uv[3] - q.uv[0]) + b * (q.uv[1] - q.uv[0]);
}

Quad Added(const OverlayList& list, size_t quad) {
  Quad q;
  for (int i = 0; i < 4; ++i) {
    q.pos[i] = list.vertices[quad * 4 + static_cast<size_t>(i)].position;
    q.uv[i] = list.vertices[quad * 4 + static_cast<size_t>(i)].uv;
  }
  return q;
}

TEST(OverlayTrim, AQuadIsCutToTheOpaqueTexelsAndOneAroundThemWithItsMappingKept) {
  // Opaque texels: columns 4 … 11, rows 6 … 9; with the one-texel margin, texture coordinates
  // 3/16 … 13/16 across and 5/16 … 11/16 up, wherever and however the quad is drawn.
  struct Case {
    const char* what;
    Quad quad;
    Vec2 uvLo, uvHi;  // expected range
  };
  const Case cases[] = {
      {"at its own size", MakeQuad({100, 200}, {16, 16}), {3 / 16.f, 5 / 16.f}, {13 / 16.f, 11 / 16.f}},
      {"stretched", MakeQuad({10.5f, 7.25f}, {48, 20}), {3 / 16.f, 5 / 16.f}, {13 / 16.f, 11 / 16.f}},
      {"turned", MakeQuad({300, 300}, {32, 32}, 30), {3 / 16.f, 5 / 16.f}, {13 / 16.f, 11 / 16.f}},
      {"mirrored", MakeQuad({0, 0}, {16, 16}, 0, {1, 0}, {0, 1}), {3 / 16.f, 5 / 16.f}, {13 / 16.f, 11 / 16.f}},
      // A nine-slice piece showing columns 0 … 7 only: cut on the right at texel 8, the piece's own edge.
      {"a piece of the picture",
       MakeQuad({0, 0}, {8, 16}, 0, {0, 0}, {0.5f, 1}),
       {3 / 16.f, 5 / 16.f},
       {8 / 16.f, 11 / 16.f}},
  };
  TexturePtr blob = Blob(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OverlayList list;
    list.AddQuad(blob.get(), c.quad.pos, c.quad.uv, Color(1));
    ASSERT_EQ(list.vertices.size(), 4u);
    const Quad cut = Added(list, 0);
    Vec2 lo(1), hi(0);
    for (int i = 0; i < 4; ++i) {
      // Every corner keeps the texture coordinate the whole quad gives its place.
      const Vec2 expected = UvAt(c.quad, cut.pos[i]);
      EXPECT_NEAR(cut.uv[i].x, expected.x, 1e-5f) << i;
      EXPECT_NEAR(cut.uv[i].y, expected.y, 1e-5f) << i;
      lo = glm::min(lo, cut.uv[i]);
      hi = glm::max(hi, cut.uv[i]);
    }
    EXPECT_NEAR(lo.x, c.uvLo.x, 1e-5f);
    EXPECT_NEAR(lo.y, c.uvLo.y, 1e-5f);
    EXPECT_NEAR(hi.x, c.uvHi.x, 1e-5f);
    EXPECT_NEAR(hi.y, c.uvHi.y, 1e-5f);
  }
}

TEST(OverlayTrim, QuadsNotProvablyUnchangedByACutAreKeptWhole) {
  TexturePtr measured = Blob(true);
  TexturePtr unmeasured = Blob(false);
  TexturePtr repeated = Blob(true);
  repeated->repeat = true;  // its filter wraps round to the opposite edge
  TexturePtr edited = Blob(true);
  edited->MarkChanged();  // edited pixels may reach anywhere
  Quad triangle = MakeQuad({0, 0}, {16, 16});
  triangle.pos[3] = triangle.pos[2];  // a radial fill's fan triangle
  triangle.uv[3] = triangle.uv[2];
  Quad trapezoid = MakeQuad({0, 0}, {16, 16});
  trapezoid.pos[2].x += 5;
  struct Case {
    const char* what;
    Texture* texture;
    Quad quad;
  };
  const Case cases[] = {
      {"unmeasured texture", unmeasured.get(), MakeQuad({0, 0}, {16, 16})},
      {"edited texture", edited.get(), MakeQuad({0, 0}, {16, 16})},
      {"repeated texture", repeated.get(), MakeQuad({0, 0}, {16, 16})},
      {"coordinates beyond the picture", measured.get(), MakeQuad({0, 0}, {32, 16}, 0, {0, 0}, {2, 1})},
      {"triangle", measured.get(), triangle},
      {"not a parallelogram", measured.get(), trapezoid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OverlayList list;
    list.AddQuad(c.texture, c.quad.pos, c.quad.uv, Color(1));
    ASSERT_EQ(list.vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(list.vertices[static_cast<size_t>(i)].position, c.quad.pos[i]) << i;
      EXPECT_EQ(list.vertices[static_cast<size_t>(i)].uv, c.quad.uv[i]) << i;
    }
  }
}

TEST(OverlayTrim, QuadsThatCanShowNothingAreLeftOut) {
  TexturePtr clear = Texture::FromPixels(4, 4, std::vector<uint8_t>(64, 0));
  clear->MeasureOpaqueArea();
  TexturePtr blob = Blob(true);
  const Quad whole = MakeQuad({0, 0}, {16, 16});
  // Texture coordinates 0 … 2/16 across: two texels short of the opaque area's margin.
  const Quad corner = MakeQuad({0, 0}, {2, 16}, 0, {0, 0}, {2 / 16.f, 1});
  OverlayList list;
  list.AddQuad(clear.get(), whole.pos, whole.uv, Color(1));
  list.AddQuad(blob.get(), corner.pos, corner.uv, Color(1));
  EXPECT_TRUE(list.vertices.empty());
  EXPECT_TRUE(list.draws.empty());
}

TEST(OverlayTrim, DrawsThatShrinkTheirPictureAskForMipmaps) {
  TexturePtr blob = Blob(false);
  struct Case {
    Vec2 size;
    bool minified;
  };
  // 16 texels over: more than 1.3 texels a pixel only below 12.3 pixels.
  const Case cases[] = {{{16, 16}, false}, {{64, 64}, false}, {{13, 13}, false}, {{12, 16}, true}, {{8, 8}, true}};
  for (const Case& c : cases) {
    OverlayList list;
    const Quad q = MakeQuad({0, 0}, c.size);
    list.AddQuad(blob.get(), q.pos, q.uv, Color(1));
    ASSERT_EQ(list.draws.size(), 1u);
    EXPECT_EQ(list.draws[0].minified, c.minified) << c.size.x << " x " << c.size.y;
  }
}

using OverlayDrawTest = RenderFixture;

TEST_F(OverlayDrawTest, ACutPictureDrawsTheSamePixelsAsTheWholeQuad) {
  AddCamera(Color(0.2f, 0.4f, 0.6f, 1));
  struct Case {
    const char* what;
    std::vector<Quad> quads;
    int side = 16;
  };
  // The nine pieces of a sliced drawing: the 4-texel borders kept, the middle stretched.
  std::vector<Quad> sliced;
  const float xs[4] = {2, 6, 58, 62}, ys[4] = {10, 14, 50, 54}, us[4] = {0, 0.25f, 0.75f, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      sliced.push_back(
          MakeQuad({xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, 0, {us[i], us[j]}, {us[i + 1], us[j + 1]}));
  const Case cases[] = {
      {"at its own size", {MakeQuad({20, 20}, {16, 16})}},
      {"off the pixel grid", {MakeQuad({20.37f, 19.61f}, {16, 16})}},
      {"magnified", {MakeQuad({-3.3f, 1.7f}, {70, 61})}},
      // Four texels a pixel: mip level 2, whose filter reaches far past the opaque texels.
      {"shrunk onto smaller mip levels", {MakeQuad({10.2f, 20.4f}, {24, 24})}, 96},
      {"turned", {MakeQuad({34, 2}, {40, 40}, 33)}},
      {"sliced", sliced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> frames[2];
    int64_t fill[2] = {0, 0};
    for (int measured = 0; measured < 2; ++measured) {
      TexturePtr blob = Blob(measured == 1, c.side);
      app->afterSimulation = [&] {
        for (const Quad& q : c.quads) Overlay().AddQuad(blob.get(), q.pos, q.uv, Color(1, 1, 1, 0.9f));
      };
      Frame();
      fill[measured] = GetRendererStats(*app).overlayPixels;
      int w = 0, h = 0;
      ASSERT_TRUE(ReadFramePixels(*app, frames[measured], w, h));
    }
    app->afterSimulation = nullptr;
    EXPECT_LT(fill[1], fill[0]);  // the cut happened
    ASSERT_EQ(frames[0].size(), frames[1].size());
    int differing = 0, largest = 0;
    for (size_t i = 0; i < frames[0].size(); i += 4) {
      int d = 0;
      for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(frames[0][i + k] - frames[1][i + k]));
      differing += d > 0;
      largest = std::max(largest, d);
    }
    // Interpolation from other corners may round a filter weight the other way, by one step at most.
    EXPECT_LE(largest, 1);
    EXPECT_LE(differing, 2);
  }
}

// 32 × 32 texels in columns alternately black and white.
std::vector<uint8_t> Stripes() {
  std::vector<uint8_t> px(32 * 32 * 4, 255);
  for (size_t i = 0; i < px.size(); i += 8) px[i] = px[i + 1] = px[i + 2] = 0;
  return px;
}

TEST_F(OverlayDrawTest, OnlyScenesAndShrunkPicturesGetAMipChain) {
  AddCamera();
  // Columns alternately black and white: shrunk four times it is grey through a mip chain, and
  // stays black or white where the full-size level alone is sampled.
  TexturePtr atSize = Texture::FromPixels(32, 32, Stripes());
  TexturePtr shrunk = Texture::FromPixels(32, 32, Stripes());
  TexturePtr onMesh = Texture::FromPixels(32, 32, Stripes());
  bool shrink = false;
  app->afterSimulation = [&] {
    const Quad own = MakeQuad({0, 0}, {32, 32});
    Overlay().AddQuad(atSize.get(), own.pos, own.uv, Color(1));
    if (!shrink) return;
    const Quad small = MakeQuad({40, 40}, {8, 8});
    Overlay().AddQuad(shrunk.get(), small.pos, small.uv, Color(1));
  };
  Frame();
  EXPECT_EQ(GetRendererStats(*app).residentTextures, 1);
  EXPECT_EQ(GetRendererStats(*app).mipmappedTextures, 0);

  MaterialPtr m = Unlit(Color(1));
  m->SetMainTexture(onMesh);
  AddMesh("quad", primitives::Quad(Vec2(1)), m, Vec3(0, 0, 20));
  Frame();
  EXPECT_EQ(GetRendererStats(*app).residentTextures, 2);
  EXPECT_EQ(GetRendererStats(*app).mipmappedTextures, 1);

  shrink = true;
  Frame();
  EXPECT_EQ(GetRendererStats(*app).mipmappedTextures, 2);
  const Rgba grey = Pixel(44, 44);
  EXPECT_TRUE(Near(grey, 128, 128, 128, 8)) << grey;
  app->afterSimulation = nullptr;
}

// A picture drawn at its own size first has no chain, and its pixels may be gone from the CPU by
// the time it is drawn shrunk: the chain then comes from its full-size level read back.
TEST_F(OverlayDrawTest, APictureShrunkOnlyAfterItsPixelsWereFreedStillGetsItsChain) {
  AddCamera();
  TexturePtr picture = Texture::FromPixels(32, 32, Stripes());
  picture->releasePixelsAfterUpload = true;
  bool shrink = false;
  app->afterSimulation = [&] {
    const Quad q = shrink ? MakeQuad({40, 40}, {8, 8}) : MakeQuad({0, 0}, {32, 32});
    Overlay().AddQuad(picture.get(), q.pos, q.uv, Color(1));
  };
  Frame();
  ASSERT_TRUE(picture->pixels.empty()) << "freed after the upload";
  EXPECT_EQ(GetRendererStats(*app).mipmappedTextures, 0);
  shrink = true;
  Frame();
  EXPECT_EQ(GetRendererStats(*app).mipmappedTextures, 1);
  const Rgba grey = Pixel(44, 44);
  EXPECT_TRUE(Near(grey, 128, 128, 128, 8)) << grey;
  app->afterSimulation = nullptr;
}

}  // namespace
}  // namespace render_test
