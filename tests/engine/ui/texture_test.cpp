#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/texture.h"
#include "tests/engine/core/temp_assets.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// A 2 × 2 PNG: top row red, bottom row blue (stb writes the top row first).
void WritePng(const std::string& file) {
  const uint8_t rgba[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  ASSERT_NE(stbi_write_png(file.c_str(), 2, 2, 4, rgba, 8), 0);
}

class Textures : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  Resources resources{dir.path()};
  void SetUp() override {
    std::filesystem::create_directories(dir.path() + "/Sprite");
    WritePng(dir.path() + "/Sprite/tile.png");
    RegisterTextureLoaders(resources);
  }
};

TEST_F(Textures, PngRowsAreStoredBottomUp) {
  TexturePtr t = resources.Load<Texture>("Sprite/tile");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width, 2);
  EXPECT_EQ(t->height, 2);
  ASSERT_EQ(t->pixels.size(), 16u);
  EXPECT_EQ(t->pixels[2], 255);  // first stored row: the picture's bottom, blue
  EXPECT_EQ(t->pixels[0], 0);
  EXPECT_EQ(t->pixels[8], 255);  // last stored row: the top, red
}

TEST_F(Textures, ASpriteSharesTheTextureAndReadsItsNineSliceSidecar) {
  dir.Write("Sprite/tile.png.json", R"({"border": [1, 0, 0, 1]})");
  SpritePtr s = resources.Load<Sprite>("Sprite/tile");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->texture, resources.Load<Texture>("Sprite/tile"));
  EXPECT_EQ(s->border, Vec4(1, 0, 0, 1));
  EXPECT_EQ(s->Size(), Vec2(2, 2));
}

TEST_F(Textures, DamagedInputsAreLoggedAndNeverFatal) {
  struct Case {
    const char* what;
    std::string sidecar;
  };
  const Case cases[] = {{"not JSON", "{border"},
                        {"wrong count", R"({"border": [1, 2]})"},
                        {"negative", R"({"border": [-1, 0, 0, 0]})"},
                        {"wider than the picture", R"({"border": [2, 0, 1, 0]})"},
                        {"beyond float range", R"({"border": [1e39, 0, 0, 0]})"},
                        {"nested without end", "{\"border\": [" + std::string(100000, '[')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("Sprite/tile.png.json", c.sidecar);
    LogCapture log;
    SpritePtr s = LoadSpriteFile(dir.path() + "/Sprite/tile.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->border, Vec4(0));
    EXPECT_TRUE(log.Contains("tile.png.json"));
  }
  dir.Write("Sprite/broken.png", "not a png");
  LogCapture log;
  EXPECT_FALSE(resources.Load<Texture>("Sprite/broken"));
  EXPECT_TRUE(log.Contains("broken.png"));
}

// A PNG header may claim any size; the claim is read before anything is decoded or allocated.
TEST_F(Textures, APictureClaimingAHugeSizeIsRefusedBeforeDecoding) {
  std::string png;
  ASSERT_TRUE(std::filesystem::exists(dir.path() + "/Sprite/tile.png"));
  png = dir.Read("Sprite/tile.png");
  // The IHDR width and height (big-endian, right after the signature and the chunk header).
  const unsigned char huge[8] = {0x00, 0x00, 0x27, 0x10, 0x00, 0x00, 0x27, 0x10};  // 10000 × 10000: 400 MB
  png.replace(16, 8, reinterpret_cast<const char*>(huge), 8);
  LogCapture log;
  EXPECT_FALSE(LoadTextureMemory(png, "Sprite/huge.png"));
  EXPECT_TRUE(log.Contains("Sprite/huge.png: 10000 x 10000 pixels"));
}

TEST_F(Textures, ALoadedPictureKnowsWhereItIsNotClear) {
  // 4 × 3, stb's top row first: one visible texel in the top row, one in the middle row.
  uint8_t rgba[4 * 3 * 4] = {};
  rgba[(0 * 4 + 2) * 4 + 3] = 1;  // top row, column 2, the faintest alpha there is
  rgba[(1 * 4 + 1) * 4 + 3] = 255;
  ASSERT_NE(stbi_write_png((dir.path() + "/Sprite/dots.png").c_str(), 4, 3, 4, rgba, 16), 0);
  TexturePtr t = resources.Load<Texture>("Sprite/dots");
  ASSERT_TRUE(t && t->opaqueArea());
  // Rows bottom-up: the top row is row 2, the middle row 1.
  EXPECT_EQ(*t->opaqueArea(), (TexelRect{1, 1, 3, 3}));
}

TEST(TextureOpaqueArea, IsTheBoundOfTexelsWithAlphaAndForgottenOnEdits) {
  struct Case {
    const char* what;
    int w, h;
    std::vector<int> visible;  // texel indices (bottom-up rows) with alpha
    std::optional<TexelRect> area;
  };
  const Case cases[] = {
      {"clear", 3, 2, {}, TexelRect{}},
      {"one corner", 3, 2, {5}, TexelRect{2, 1, 3, 2}},
      {"two apart", 4, 4, {1, 14}, TexelRect{1, 0, 3, 4}},
      {"everything", 2, 2, {0, 1, 2, 3}, TexelRect{0, 0, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> px(static_cast<size_t>(c.w * c.h * 4), 200);  // colour without alpha counts for nothing
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
    for (int i : c.visible) px[static_cast<size_t>(i) * 4 + 3] = 9;
    TexturePtr t = Texture::FromPixels(c.w, c.h, px);
    EXPECT_FALSE(t->opaqueArea());  // made from pixels: unknown until measured
    t->MeasureOpaqueArea();
    EXPECT_EQ(t->opaqueArea(), c.area);
    t->MarkChanged();
    EXPECT_FALSE(t->opaqueArea());
  }
  // Pixels that do not fill the picture (freed after an upload) measure nothing.
  TexturePtr t = Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 255));
  t->pixels.clear();
  t->MeasureOpaqueArea();
  EXPECT_FALSE(t->opaqueArea());
}

TEST(ShippedSprites, LoadAtTheirAuthoredSize) {
  Resources resources(SC_ASSETS_DIR);
  RegisterTextureLoaders(resources);
  SpritePtr coin = resources.Load<Sprite>("Sprite/coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->Size(), Vec2(128, 128));
}

}  // namespace
}  // namespace ui_test
