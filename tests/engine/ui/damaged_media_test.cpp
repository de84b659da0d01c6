// Pictures and fonts damaged on the way (cut short, a header overwritten, the wrong kind of file):
// each is refused with an error that names the file and says what is wrong, never handed to a
// decoder that would read past its end; a text whose face cannot be read falls back to the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/png_check.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/font_check.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "tests/engine/core/log_match.h"
#include "tests/engine/core/temp_assets.h"

namespace ui_test {
namespace {

using namespace engine;

std::string ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string SetByte(std::string s, size_t at, char value) {
  s[at] = value;
  return s;
}

TEST(DamagedPictures, EachDamageIsNamedAndTheDecoderNeverSeesIt) {
  const std::string png = ReadFile(SC_ASSETS_DIR "/Sprite/coin.png");
  ASSERT_GT(png.size(), 100u);
  ASSERT_EQ(PngProblem(png, kMaxTextureSide), "");
  std::string wide = png;
  wide.replace(16, 4, std::string("\x00\x01\x00\x00", 4));               // 65536 pixels wide
  std::string noData = png.substr(0, 33) + png.substr(png.size() - 12);  // header, then IEND
  const struct {
    const char* what;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"an empty file", "", "not a PNG (the file is empty)"},
      {"a text file", "hello, this is not a picture", "not a PNG: it does not start with the PNG signature"},
      {"a JPEG under a PNG name", "\xFF\xD8\xFF\xE0" + std::string(100, '\0'), "(it is a JPEG)"},
      {"a damaged signature", SetByte(png, 0, 'x'), "its PNG signature is damaged"},
      {"a header chunk renamed", SetByte(png, 12, 'J'), "damaged PNG header: the first chunk is JHDR"},
      {"a zero width", png.substr(0, 16) + std::string(4, '\0') + png.substr(20), "damaged PNG header: 0 x"},
      {"a claimed width of 65536", wide, "65536 x"},
      {"cut to its signature", png.substr(0, 8), "truncated: 8 bytes, too short for the PNG header"},
      {"cut in half", png.substr(0, png.size() / 2), "truncated"},
      {"the end chunk missing", png.substr(0, png.size() - 12), "ends before the PNG's end chunk (IEND)"},
      {"no image data", noData, "no IDAT chunk"},
      // Found by fuzzing: a chunk claiming 524 MB past the end, which the decoder would allocate.
      {"a chunk claiming half a gigabyte", ReadFile(SC_TEST_FIXTURES "/damaged/png_chunk_past_end.png"),
       "truncated: 6566 bytes, its chunk IDAT at byte 6542 needs 524391947"},
      // Found by fuzzing: five bytes starting like a WebP threw out of the check and ended the game.
      {"the start of a RIFF file", ReadFile(SC_TEST_FIXTURES "/damaged/png_riff_short.png"),
       "not a PNG: it does not start with the PNG signature"},
      {"a WebP under a PNG name", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16) + std::string(20, '\0'), "(it is a WebP)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    EXPECT_EQ(LoadTextureMemory(c.bytes, "Sprite/damaged.png"), nullptr);
    EXPECT_TRUE(testing_support::AnErrorHas(log, {"Sprite/damaged.png", c.problem}));
    EXPECT_FALSE(testing_support::AnErrorHas(log, {"unknown image type"}));
  }
}

// A font cut short used to load without a word and leave texts reading past the end of its bytes.
TEST(DamagedFonts, AFontThatIsNotCompleteIsRefusedNamingTheFile) {
  const std::string ttf = ReadFile(SC_ASSETS_DIR "/Font/Default.ttf");
  ASSERT_GT(ttf.size(), 1000u);
  ASSERT_EQ(FontProblem(ttf), "");
  const struct {
    const char* what;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"cut to half its size", ttf.substr(0, ttf.size() / 2), "truncated"},
      {"cut inside its table list", ttf.substr(0, 40), "its table directory"},
      {"a few bytes", ttf.substr(0, 6), "too short for a font"},
      {"not a font", std::string(200, 'x'), "not a TrueType or OpenType font"},
  };
  testing_support::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("Font/Broken.ttf", c.bytes);
    LogCapture log;
    EXPECT_EQ(Font::FromFile(dir.path() + "/Font/Broken.ttf"), nullptr);
    EXPECT_TRUE(testing_support::AnErrorHas(log, {dir.path() + "/Font/Broken.ttf", c.problem}));
  }
}

// The two faces stand in for each other: a text asks for one, and when its file cannot be read
// the other draws it, so the screen does not lose its words.
TEST(FontFallback, ATextWhoseFaceCannotBeReadIsDrawnWithTheOtherFace) {
  for (const bool bold : {false, true}) {
    SCOPED_TRACE(bold ? "the bold face damaged" : "the regular face damaged");
    testing_support::TempDir dir;
    std::filesystem::copy(SC_ASSETS_DIR "/Font", dir.path() + "/Font");
    const std::string damaged = dir.path() + (bold ? "/Font/Bold.ttf" : "/Font/Default.ttf");
    std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) / 2);
    App app{AppConfig{.assetsDir = dir.path(), .fixedFrameTime = 1.0f / 60.0f}};
    InstallUI(app);
    app.NewScene("fonts");
    LogCapture log;
    GameObject* canvas = CreateUiObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* text = CreateUiObject("label", &canvas->transform())->AddComponent<Text>();
    text->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    Font* drawn = text->ResolvedFont();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn, app.resources().Load<Font>(bold ? "Font/Default" : "Font/Bold").get());
    EXPECT_TRUE(testing_support::AnErrorHas(log, {damaged, "truncated", "fall back to the other face"}));
  }
}

}  // namespace
}  // namespace ui_test
