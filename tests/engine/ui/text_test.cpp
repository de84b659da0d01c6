/*
 * Checks how text is laid out and drawn with the engine's default font: widths, wrapping,
 * truncation, alignment, missing glyphs, best fit and effects. The earlier tests pass a string, a
 * TextSettings and a rectangle straight to LayoutText; the later ones put a Text component under a
 * canvas and read its mesh, its resolved font or the overlay after a frame. Expected widths are
 * measured from the loaded font at run time rather than written down.
 */
#include "engine/ui/text.h"
#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class TextLayoutTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference font
    // without checking it.
    font = app.resources().Load<Font>("Font/Default");
    ASSERT_TRUE(font) << "assets/Font/Default.ttf is needed for the text tests (tools/make_fonts.py)";
  }
  // first and count index decoded characters, not bytes. The index i is not checked, so callers
  // assert the number of lines first.
  std::u32string LineText(const TextLayout& l, size_t i) const {
    return l.chars.substr(l.lines[i].first, l.lines[i].count);
  }
  FontPtr font;
};

TEST_F(TextLayoutTest, ALinesWidthIsTheSumOfItsGlyphAdvances) {
  const std::string text = "Level 12: Swing!";
  float sum = 0;
  // One byte is one character only because the text is plain ASCII. The plain sum also means that
  // no kerning is expected between pairs.
  for (char c : text) sum += font->Advance(static_cast<char32_t>(c), 36);
  EXPECT_NEAR(TextWidth(*font, text, 36), sum, 1e-3);
  EXPECT_GT(sum, 36 * 4);  // a real width, not zero

  TextSettings s;
  s.fontSize = 36;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  // The rectangle is 10 wide and the text over 144, so only the Overflow mode keeps it on one
  // line.
  TextLayout l = LayoutText(*font, text, s, {0, 0, 10, 100});
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_NEAR(l.lines[0].width, sum, 1e-3);
  // Twice the size is twice the width: advances scale with the size.
  EXPECT_NEAR(TextWidth(*font, text, 72), 2 * sum, 1e-2);
}

TEST_F(TextLayoutTest, WrappingBreaksBetweenWordsAtTheRectangleWidth) {
  TextSettings s;
  s.fontSize = 20;
  const float wordsTwo = TextWidth(*font, "aaa bbb", 20);
  // Room for two words but not three.
  TextLayout l = LayoutText(*font, "aaa bbb ccc\nd", s, {0, 0, wordsTwo + 1, 1000});
  // One wrap and one newline make three lines. Neither the space after "bbb" nor the newline after
  // "ccc" belongs to a line's text.
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_EQ(LineText(l, 0), U"aaa bbb");
  EXPECT_EQ(LineText(l, 1), U"ccc");
  EXPECT_EQ(LineText(l, 2), U"d");
  EXPECT_NEAR(l.lines[0].width, wordsTwo, 1e-3);  // the breaking space is not counted
  for (const TextLine& line : l.lines) EXPECT_LE(line.width, wordsTwo + 1);

  // A word longer than the rectangle breaks between characters instead of overflowing.
  TextLayout narrow = LayoutText(*font, "abcdefgh", s, {0, 0, TextWidth(*font, "abc", 20) + 0.5f, 1000});
  // Three letters to a line give "abc", "def", "gh". The extra half unit of width keeps float
  // rounding from pushing the "c" down.
  ASSERT_EQ(narrow.lines.size(), 3u);
  EXPECT_EQ(LineText(narrow, 0), U"abc");
  EXPECT_EQ(LineText(narrow, 2), U"gh");
}

TEST_F(TextLayoutTest, TruncationKeepsTheLinesThatFitAndAlignmentPlacesThem) {
  TextSettings s;
  s.fontSize = 20;
  const float lh = font->LineHeight(20);
  // The third line would end at 3 × lh, past the 2.5 × lh available, so it is dropped whole and
  // fits turns false.
  TextLayout l = LayoutText(*font, "1\n2\n3\n4", s, {0, 0, 500, lh * 2.5f});
  EXPECT_EQ(l.lines.size(), 2u);
  EXPECT_FALSE(l.fits);

  // Horizontal alignment: right-aligned text ends at the right edge, centred is centred.
  s.alignment = TextAnchor::UpperRight;
  TextLayout right = LayoutText(*font, "ab", s, {0, 0, 500, 100});
  s.alignment = TextAnchor::MiddleCenter;
  TextLayout centre = LayoutText(*font, "ab", s, {0, 0, 500, 100});
  ASSERT_FALSE(right.quads.empty());
  ASSERT_FALSE(centre.quads.empty());
  const float w = TextWidth(*font, "ab", 20);
  // A quad starts at the pen position plus the glyph's offset; taking the offset away leaves the
  // start of the line. That is 500 - w when right-aligned and (500 - w) / 2 when centred.
  EXPECT_NEAR(right.quads.front().pos[0].x - font->GetGlyph('a', 20).offset.x, 500 - w, 1e-3);
  EXPECT_NEAR(centre.quads.front().pos[0].x - font->GetGlyph('a', 20).offset.x, 250 - w / 2, 1e-3);
  // Vertically, the middle line's glyphs sit around the rectangle's centre.
  float lo = 1e9f, hi = -1e9f;
  for (const UiQuad& q : centre.quads) lo = std::min(lo, q.pos[0].y), hi = std::max(hi, q.pos[2].y);
  EXPECT_LT(lo, 50);
  EXPECT_GT(hi, 50);
}

TEST_F(TextLayoutTest, CharactersTheFontLacksAndBrokenUtf8DrawBoxesWithoutFailing) {
  TextSettings s;
  s.fontSize = 24;
  const std::string chinese = "\xe5\x85\xb3\xe5\x8d\xa1";  // 关卡: DejaVu has no CJK glyphs
  EXPECT_FALSE(font->HasGlyph(U'关'));
  TextLayout l = LayoutText(*font, chinese + " \xff\xfe ok", s, {0, 0, 1000, 100});
  EXPECT_EQ(l.chars.substr(0, 2), U"关卡");
  // Index 2 is the space, so the two bad bytes land at 3 and 4. 0xff and 0xfe never occur in valid
  // UTF-8.
  EXPECT_EQ(l.chars[3], U'\uFFFD');  // each malformed byte is one replacement character
  EXPECT_EQ(l.chars[4], U'\uFFFD');
  // Every character that is not a space shows something: a glyph or the missing-glyph box.
  EXPECT_EQ(l.quads.size(), l.chars.size() - 2);
  EXPECT_TRUE(font->GetGlyph(U'关', 24).missing);
  EXPECT_GT(font->Advance(U'关', 24), 0);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  GameObject* canvas = MakeCanvas();
  RectTransform* rt = Element("label", canvas, {0.5f, 0.5f}, {0, 0}, {200, 60});
  auto* text = rt->gameObject().AddComponent<Text>();
  text->text = "Collect the coins";
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 8;
  text->resizeTextMaxSize = 80;
  std::vector<UiMesh> meshes;
  text->BuildMesh(meshes);
  const int used = text->cachedFontSize();
  // Staying below the maximum matters for the last check: at 80 the search would stop even if 81
  // fitted too.
  EXPECT_LT(used, 80);
  EXPECT_GE(used, 8);
  TextSettings s;
  // The other settings stay at their defaults and have to match the component's, or the two
  // layouts would not be comparable.
  s.fontSize = used;
  EXPECT_TRUE(LayoutText(*font, text->text, s, rt->rect()).fits);
  s.fontSize = used + 1;
  EXPECT_FALSE(LayoutText(*font, text->text, s, rt->rect()).fits);
}

TEST_F(TextLayoutTest, OutlineAndShadowDrawBehindTheText) {
  GameObject* canvas = MakeCanvas();
  RectTransform* rt = Element("label", canvas, {0.5f, 0.5f}, {0, 0}, {300, 60});
  auto* text = rt->gameObject().AddComponent<Text>();
  text->text = "Hi";
  text->color = Color(1, 1, 0, 1);
  text->outlineWidth = 2;
  text->shadowOffset = Vec2(3, -3);
  std::vector<UiMesh> meshes;
  text->BuildMesh(meshes);
  ASSERT_EQ(meshes.size(), 1u);
  const auto& q = meshes[0].quads;
  ASSERT_EQ(q.size(), 2u * (1 + 8 + 1));   // two glyphs: shadow, eight outline copies, the text
  EXPECT_EQ(q.back().color, text->color);  // the text itself is drawn last, on top
  // Vec3 drops the alpha, so only the shadow's colour is compared, not its opacity.
  EXPECT_EQ(Vec3(q.front().color), Vec3(text->shadowColor));
  EXPECT_EQ(meshes[0].texture, text->ResolvedFont()->atlas().get());
}

TEST_F(TextLayoutTest, BoldStylePicksTheBoldFace) {
  GameObject* canvas = MakeCanvas();
  auto* text = Element("label", canvas, {0.5f, 0.5f}, {0, 0}, {300, 60})->gameObject().AddComponent<Text>();
  Font* regular = text->ResolvedFont();
  text->fontStyle = FontStyle::Bold;
  EXPECT_NE(text->ResolvedFont(), regular);
  // Comparing pointers relies on Load returning the same shared font for the same path.
  EXPECT_EQ(text->ResolvedFont(), app.resources().Load<Font>("Font/Bold").get());
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST_F(TextLayoutTest, AScaleAnimationReusesTheGlyphsItAlreadyHas) {
  GameObject* canvas = MakeCanvas();
  RectTransform* panel = Element("panel", canvas, {0.5f, 0.5f}, {0, 0}, {400, 100});
  auto* text =
      Element("label", &panel->gameObject(), {0.5f, 0.5f}, {0, 0}, {400, 100})->gameObject().AddComponent<Text>();
  text->text = "Victory!";
  text->fontSize = 40;
  // The first frame puts the glyphs into the atlas, so the version is read only after it.
  Frame();
  const uint64_t atlasVersion = text->ResolvedFont()->atlas()->Version();
  for (int i = 1; i <= 30; ++i) {  // a pop-in with overshoot
    // The scale runs from about 0.04 to 1.1 and passes 1 between steps 27 and 28.
    const float s = 1.1f * static_cast<float>(i) / 30.0f;
    panel->transform().SetLocalScale(Vec3(s, s, 1));
    Frame();
  }
  EXPECT_EQ(text->ResolvedFont()->atlas()->Version(), atlasVersion);
  // Without this, the version check would also pass if the label had not been drawn at all.
  EXPECT_FALSE(Overlay().draws.empty());
}

}  // namespace
}  // namespace ui_test
