#pragma once
// Text: a UTF-8 string drawn in its rectangle with a font ("Font/Default" when none is given;
// fontStyle Bold picks "Font/Bold" for the default face).
//
// Layout (LayoutText, also usable without a Text): lines break at '\n'; with horizontalOverflow
// Wrap, a line also breaks before the word that would cross the rectangle's width (a word wider
// than the rectangle breaks between characters; CJK characters break anywhere). A line's width is
// the sum of its characters' advances at fontSize (no kerning), so it matches Font::Advance sums.
// Lines are lineSpacing × the font's line height apart, placed by alignment; with verticalOverflow
// Truncate, lines that do not fit the height are dropped (the first line always shows).
// resizeTextForBestFit shrinks fontSize (whole steps, down to resizeTextMinSize, never above
// resizeTextMaxSize) until the text fits.
//
// Glyphs are rasterised at fontSize × the canvas's scale, so they are sharp at rest; an element
// scaled by an animation draws the same glyphs scaled rather than new ones each frame.
//
// Readability: outlineWidth > 0 draws the text in outlineColor offset by that many canvas units in
// eight directions behind it; a non-zero shadowOffset draws it once in shadowColor behind it.
//
// In scene files: "Text" {"text", "font": "Font/Bold", "fontSize", "fontStyle": "Normal" / "Bold",
// "color", "alignment": "UpperLeft" … "LowerRight", "horizontalOverflow": "Wrap" / "Overflow",
// "verticalOverflow": "Truncate" / "Overflow", "lineSpacing", "resizeTextForBestFit",
// "resizeTextMinSize", "resizeTextMaxSize", "outlineColor", "outlineWidth", "shadowColor",
// "shadowOffset", "raycastTarget"}. raycastTarget defaults to false for texts, so labels never
// swallow taps meant for the button under them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

class Font;  // engine/ui/font.h
using FontPtr = std::shared_ptr<Font>;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
  int fontSize = 14;  // canvas units per em
  float scale = 1;    // pixels per canvas unit (glyphs are rasterised at fontSize × scale)
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
};

struct TextLine {
  size_t first = 0;  // index into the decoded characters
  size_t count = 0;
  float width = 0;  // canvas units
};

struct TextLayout {
  std::u32string chars;
  std::vector<TextLine> lines;  // the lines shown (after truncation)
  std::vector<UiQuad> quads;    // glyph quads in the rectangle's space, white
  float lineHeight = 0;
  float height = 0;  // of the lines shown
  bool fits = true;  // nothing was truncated and no line is wider than the rectangle
};

TextLayout LayoutText(Font& font, std::string_view utf8, const TextSettings& settings, const Rect& rect);
// The width of one line of `utf8` at `fontSize` canvas units: the sum of the advances.
float TextWidth(Font& font, std::string_view utf8, float fontSize);

class Text : public Graphic {
 public:
  static void Describe();  // its listing in the component registry
  Text() { raycastTarget = false; }

  std::string text;
  FontPtr font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  Color outlineColor{0, 0, 0, 0.5f};
  float outlineWidth = 0;
  Color shadowColor{0, 0, 0, 0.5f};
  Vec2 shadowOffset{0};

  void SetText(std::string_view t) { text = t; }
  // The face drawn: `font`, or the default/bold face by fontStyle.
  Font* ResolvedFont();
  // The width the text needs on one line, in canvas units, and the height its lines need at the
  // current rectangle width.
  float preferredWidth();
  float preferredHeight();
  // The size best fit settled on in the last build (fontSize without best fit).
  int cachedFontSize() const { return usedFontSize_; }

  void BuildMesh(std::vector<UiMesh>& out) override;

 private:
  FontPtr resolved_;
  FontStyle resolvedStyle_ = FontStyle::Normal;
  bool lookedUp_ = false;  // the default face was looked up (found or not: logged once)
  int usedFontSize_ = 0;
};

}  // namespace engine
