// The headless window and screenshots.
#include <stb/stb_image.h>

#include "engine/core/log.h"
#include "engine/render/png_writer.h"
#include "tests/engine/core/temp_assets.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using WindowTest = RenderFixture;

TEST_F(WindowTest, HeadlessWindowHasTheAskedSizeAndAContext) {
  SdlWindow& w = SharedWindow(kSize);
  EXPECT_TRUE(w.headless());
  EXPECT_TRUE(w.hasContext());
  EXPECT_EQ(w.drawableWidth(), kSize);
  EXPECT_EQ(w.drawableHeight(), kSize);
}

TEST_F(WindowTest, ScreenshotWritesTheLastFrameUprightAsPng) {
  AddCamera(Color(0, 0, 1, 1));
  // Red in the top half only: an upside-down file would have it at the bottom.
  AddMesh("top", primitives::Quad(Vec2(10, 5)), Unlit(Color(1, 0, 0, 1)), Vec3(0, 2.5f, 0));
  Frame();
  testing_support::TempDir dir;
  const std::string file = dir.path() + "/shot.png";
  ASSERT_TRUE(SaveScreenshot(*app, file));
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, kSize);
  EXPECT_EQ(h, kSize);
  const unsigned char* firstRow = px;                                    // top of the image
  const unsigned char* lastRow = px + static_cast<size_t>(h - 1) * w * 4;  // bottom
  EXPECT_EQ(firstRow[0], 255);
  EXPECT_EQ(firstRow[2], 0);
  EXPECT_EQ(lastRow[0], 0);
  EXPECT_EQ(lastRow[2], 255);
  stbi_image_free(px);
}

TEST_F(WindowTest, ScreenshotBeforeAnyFrameOrIntoAMissingFolderFails) {
  testing_support::TempDir dir;
  LogCapture log;
  EXPECT_FALSE(SaveScreenshot(*app, dir.path() + "/early.png"));
  EXPECT_TRUE(log.Contains("early.png"));
  AddCamera();
  Frame();
  EXPECT_FALSE(SaveScreenshot(*app, dir.path() + "/no/such/folder/shot.png"));
  EXPECT_TRUE(log.Contains("no/such/folder/shot.png"));
}

}  // namespace
}  // namespace render_test
