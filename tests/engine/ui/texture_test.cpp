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

TEST(ShippedSprites, LoadAtTheirAuthoredSize) {
  Resources resources(SC_ASSETS_DIR);
  RegisterTextureLoaders(resources);
  SpritePtr coin = resources.Load<Sprite>("Sprite/coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->Size(), Vec2(128, 128));
}

}  // namespace
}  // namespace ui_test
