/*
 * Checks the quads an Image is drawn with, mostly by calling the functions that add them to a
 * vector, with no canvas or frame involved. Corner positions, texture coordinates and summed areas
 * are compared with values worked out by hand. The area helpers ignore winding, so corner order is
 * checked separately where a piece could turn over. The last test builds a real element, to see
 * how the sprite's shape reaches the mesh.
 */
#include <algorithm>

#include "engine/ui/image.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// The absolute value drops the sign that winding gives, so a flipped quad counts like an upright
// one. When the last two corners coincide, the edge between them adds 0 and the other three give
// the triangle.
float QuadArea(const UiQuad& q) {
  // Shoelace over the four corners (a doubled last corner is a triangle).
  float a = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2 &p = q.pos[i], &n = q.pos[(i + 1) % 4];
    a += p.x * n.y - n.x * p.y;
  }
  return std::fabs(a) * 0.5f;
}

float Area(const std::vector<UiQuad>& quads) {
  float a = 0;
  for (const UiQuad& q : quads) a += QuadArea(q);
  return a;
}

const Vec4 kWholeTexture(0, 0, 1, 1);

TEST(NineSlice, CornersKeepTheirSizeAndTheMiddleStretches) {
  // 100 × 60 texture with borders left 10, bottom 20, right 30, top 5; drawn into 300 × 200.
  std::vector<UiQuad> quads;
  const Vec4 border(10, 20, 30, 5);
  const Vec4 uvBorder(10 / 100.0f, 20 / 60.0f, 30 / 100.0f, 5 / 60.0f);
  AddSlicedQuads({0, 0, 300, 200}, kWholeTexture, border, uvBorder, true, Color(1), quads);
  // The checks below count on index 0 being the bottom-left piece, 4 the centre and 8 the
  // top-right, so a wrong count must stop the test first.
  ASSERT_EQ(quads.size(), 9u);
  // Bottom-left corner piece: exactly the border, showing the texture's corner.
  EXPECT_EQ(quads[0].pos[0], Vec2(0, 0));
  EXPECT_EQ(quads[0].pos[2], Vec2(10, 20));
  EXPECT_EQ(quads[0].uv[2], Vec2(0.1f, 20 / 60.0f));
  // Top-right corner piece.
  EXPECT_EQ(quads[8].pos[0], Vec2(270, 195));
  EXPECT_EQ(quads[8].pos[2], Vec2(300, 200));
  EXPECT_NEAR(quads[8].uv[0].x, 0.7f, 1e-6);
  EXPECT_NEAR(quads[8].uv[0].y, 1 - 5 / 60.0f, 1e-6);
  // The centre spans what the borders leave.
  EXPECT_EQ(quads[4].pos[0], Vec2(10, 20));
  EXPECT_EQ(quads[4].pos[2], Vec2(270, 195));
  EXPECT_NEAR(Area(quads), 300 * 200, 1e-2);

  quads.clear();
  AddSlicedQuads({0, 0, 300, 200}, kWholeTexture, border, uvBorder, false, Color(1), quads);
  EXPECT_EQ(quads.size(), 8u);
  // Without the centre, 260 × 175 = 45500 of the 60000 is left open and 14500 remains.
  EXPECT_NEAR(Area(quads), 300 * 200 - 260 * 175, 1e-2);
}

TEST(NineSlice, BordersWiderThanTheRectangleShrinkInProportion) {
  std::vector<UiQuad> quads;
  // Left 30 + right 10 into a width of 20: they become 15 and 5; no piece turns inside out.
  AddSlicedQuads({0, 0, 20, 100}, kWholeTexture, {30, 0, 10, 0}, {0.3f, 0, 0.1f, 0}, true, Color(1), quads);
  float maxLeftEdge = 0;
  for (const UiQuad& q : quads) {
    EXPECT_LE(q.pos[0].x, q.pos[2].x);
    maxLeftEdge = std::max(maxLeftEdge, q.pos[2].x);
    // The left column starts at 0. Both borders are scaled by 20 / (30 + 10) = 0.5, so it ends at
    // 15; unscaled it would end at 30, outside the rectangle.
    if (q.pos[0].x == 0) {
      EXPECT_NEAR(q.pos[2].x, 15, 1e-4);
    }
  }
  EXPECT_NEAR(maxLeftEdge, 20, 1e-4);
  EXPECT_NEAR(Area(quads), 20 * 100, 1e-2);
}

TEST(NineSlice, AButtonShorterThanItsBordersDrawsNoSquashedPieces) {
  // The game's button sprites: 360 x 120 with borders left 50, bottom 62, right 50, top 46, so
  // 108 of their 120 rows are border. Sizes around and below that, and one short in both axes.
  const Vec4 border(50, 62, 50, 46);
  const Vec4 uvBorder(50 / 360.0f, 62 / 120.0f, 50 / 360.0f, 46 / 120.0f);
  const Rect rects[] = {
      {-200, -52, 400, 104}, {-120, -48, 240, 96}, {-180, -55, 360, 110}, {13.3f, 7.7f, 300, 107.99f}, {0, 0, 60, 30}};
  for (const Rect& r : rects) {
    SCOPED_TRACE(testing::Message() << r.width << " x " << r.height);
    std::vector<UiQuad> quads;
    AddSlicedQuads(r, kWholeTexture, border, uvBorder, true, Color(1), quads);
    ASSERT_FALSE(quads.empty());
    // Below 108 the two borders share the height in proportion: a height of 96 gives the bottom 96
    // * 62 / 108 = 55.1. From 108 up it keeps its full 62.
    const float bottomShare = r.height < 108 ? r.height * 62 / 108 : 62;
    float lowest = 1e9f, highest = -1e9f;
    for (const UiQuad& q : quads) {
      // Corners run bottom-left, top-left, top-right, bottom-right: a right way round piece.
      EXPECT_GT(q.pos[2].x - q.pos[0].x, 0);
      // Strictly greater, so a middle row squeezed to zero height has to be left out, not added as
      // an empty quad.
      EXPECT_GT(q.pos[2].y - q.pos[0].y, 0);
      EXPECT_GE(q.pos[0].y, r.yMin());
      EXPECT_LE(q.pos[2].y, r.yMax());
      EXPECT_GE(q.pos[0].x, r.xMin());
      EXPECT_LE(q.pos[2].x, r.xMax());
      if (q.pos[0].y == r.yMin()) {
        EXPECT_NEAR(q.pos[2].y - r.yMin(), bottomShare, 1e-3f);
      }
      lowest = std::min(lowest, q.uv[0].y);
      highest = std::max(highest, q.uv[2].y);
    }
    EXPECT_NEAR(Area(quads), r.width * r.height, r.width * r.height * 1e-5f) << "covered once, no gap or overlap";
    EXPECT_EQ(lowest, 0.0f) << "the lip at the bottom is still drawn";
    EXPECT_EQ(highest, 1.0f) << "and the rim at the top";
  }
}

TEST(NineSlice, ARectangleWithoutAreaDrawsNothing) {
  for (const Rect& r : {Rect{0, 0, 0, 50}, Rect{0, 0, 50, 0}, Rect{0, 0, -10, 50}}) {
    std::vector<UiQuad> quads;
    AddSlicedQuads(r, kWholeTexture, {10, 10, 10, 10}, {0.1f, 0.1f, 0.1f, 0.1f}, true, Color(1), quads);
    EXPECT_TRUE(quads.empty()) << r.width << " x " << r.height;
  }
}

// What origin means depends on the method: for Horizontal 0 is the left edge and 1 the right,
// while for Radial360 2 is the top. An amount above 1 is allowed and acts as 1.
struct FillCase {
  Image::FillMethod method;
  int origin;
  float amount;
  bool clockwise;
};

TEST(Fill, TheDrawnAreaIsTheFillAmountOfTheRectangle) {
  using M = Image::FillMethod;
  const FillCase cases[] = {
      {M::Horizontal, 0, 0.25f, true}, {M::Horizontal, 1, 0.6f, true},  {M::Vertical, 0, 0.5f, true},
      {M::Vertical, 1, 0.1f, true},    {M::Radial360, 2, 0.125f, true}, {M::Radial360, 0, 0.375f, true},
      {M::Radial360, 1, 0.75f, false}, {M::Radial360, 3, 0.875f, true}, {M::Radial360, 2, 0, true},
      {M::Horizontal, 0, 1.5f, true},  {M::Radial360, 2, 1, true},
  };
  // Radial amounts here are whole eighths: the sweep then ends on a corner or an edge's middle,
  // where the swept area is exactly that share (in between, the angle and the area differ).
  const Rect r{10, 20, 200, 100};
  for (const FillCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                                    << c.amount << " clockwise " << c.clockwise);
    std::vector<UiQuad> quads;
    AddFilledQuads(r, kWholeTexture, c.method, c.origin, c.amount, c.clockwise, Color(1), quads);
    // The rectangle holds 20000, so 0.125 must cover 2500; 1.5 is clamped to the whole and 0
    // covers nothing.
    EXPECT_NEAR(Area(quads), r.width * r.height * std::clamp(c.amount, 0.0f, 1.0f), 0.5f);
    for (const UiQuad& q : quads)
      for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Rect(r).Contains(q.pos[i]));
        // Texture coordinates follow the position: the picture is cut, not squashed.
        EXPECT_NEAR(q.uv[i].x, (q.pos[i].x - r.x) / r.width, 1e-5);
        // With y 20 and height 100, a half fill cut at y = 70 must show the texture at (70 - 20) /
        // 100 = 0.5.
        EXPECT_NEAR(q.uv[i].y, (q.pos[i].y - r.y) / r.height, 1e-5);
      }
  }
}

TEST(Fill, HorizontalFillGrowsFromItsOrigin) {
  std::vector<UiQuad> left, right;
  AddFilledQuads({0, 0, 100, 10}, kWholeTexture, Image::FillMethod::Horizontal, 0, 0.3f, true, Color(1), left);
  AddFilledQuads({0, 0, 100, 10}, kWholeTexture, Image::FillMethod::Horizontal, 1, 0.3f, true, Color(1), right);
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_NEAR(left[0].pos[2].x, 30, 1e-4);
  EXPECT_NEAR(right[0].pos[0].x, 70, 1e-4);
}

// On a 300 × 100 rectangle equal steps of the angle sweep unequal areas, so each step is only
// required to add something. The loop starts at 1 because an amount of 0 would fail the strict
// comparison with 0.
TEST(Fill, RadialFillGrowsSteadilyWithTheAmount) {
  float previous = 0;
  for (int i = 1; i <= 40; ++i) {
    std::vector<UiQuad> quads;
    AddFilledQuads({0, 0, 300, 100}, kWholeTexture, Image::FillMethod::Radial360, 0, static_cast<float>(i) / 40, true,
                   Color(1), quads);
    const float area = Area(quads);
    EXPECT_GT(area, previous) << "at " << i << "/40";
    previous = area;
  }
  EXPECT_NEAR(previous, 300 * 100, 1e-2);
}

// A clockwise quarter from the top centre ends at the middle of the right edge, which leaves
// exactly the 50 × 50 square above and right of the centre.
TEST(Fill, ARadialQuarterFromTheTopClockwiseCoversTheTopRightQuadrant) {
  std::vector<UiQuad> quads;
  AddFilledQuads({0, 0, 100, 100}, kWholeTexture, Image::FillMethod::Radial360, 2, 0.25f, true, Color(1), quads);
  for (const UiQuad& q : quads)
    for (const Vec2& p : q.pos) {
      EXPECT_GE(p.x, 50 - 1e-4);
      EXPECT_GE(p.y, 50 - 1e-4);
    }
  EXPECT_NEAR(Area(quads), 2500, 1e-2);
}

using ImageLayout = UiFixture;

TEST_F(ImageLayout, PreserveAspectFitsTheSpriteInsideTheRectangleAndNativeSizeUsesItsPixels) {
  GameObject* canvas = MakeCanvas();
  RectTransform* rt = Element("img", canvas, {0.5f, 0.5f}, {0, 0}, {300, 100});
  auto* image = rt->gameObject().AddComponent<Image>();
  // Two pixels by one, at four bytes each, give a 2:1 shape. In 300 × 100 the height is the limit,
  // so the width becomes 100 * 2 = 200.
  image->sprite = SpriteFromTexture(Texture::FromPixels(2, 1, std::vector<uint8_t>(8, 255)));
  image->preserveAspect = true;
  std::vector<UiMesh> meshes;
  image->BuildMesh(meshes);
  ASSERT_EQ(meshes.size(), 1u);
  ASSERT_EQ(meshes[0].quads.size(), 1u);
  EXPECT_EQ(meshes[0].quads[0].pos[0], Vec2(-100, -50));  // 200 × 100, centred
  EXPECT_EQ(meshes[0].quads[0].pos[2], Vec2(100, 50));
  EXPECT_EQ(meshes[0].texture, image->sprite->texture.get());

  image->SetNativeSize();
  EXPECT_EQ(rt->rect().size(), Vec2(2, 1));
}

}  // namespace
}  // namespace ui_test
