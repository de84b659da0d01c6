/*
 * Turns a string into textured glyph quads for one rectangle. Text::BuildMesh picks a face with
 * ResolvedFont, gathers its fields into TextSettings and calls LayoutText, which decodes the
 * string and has LayoutOnce split it with BreakLines, place the lines by alignment and emit a quad
 * per visible glyph. Best fit repeats that pass at smaller sizes until one fits. The preferred
 * sizes use BreakLines alone, so they request no glyph images. Positions are in canvas units; the
 * canvas's scale sets the pixel size at which glyphs are requested.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

constexpr float kWidthSlack = 0.01f;  // float noise must not wrap a line that fits exactly

bool BreaksAnywhere(char32_t c) {
  // CJK ideographs, kana, Hangul and full-width forms: lines may break before and after each.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// Greedy breaking in one pass that remembers only the latest break opportunity. With advances of
// 10 and width 35, "ab cd" reaches 40 at 'c', so the line closes as "ab" (width 20) and the next
// starts at 'c'. The result has at least one line, even for an empty string, which LayoutOnce's
// clamp relies on.
std::vector<TextLine> BreakLines(Font& font, const std::u32string& chars, float fontSize, bool wrap, float width) {
  std::vector<TextLine> lines;
  size_t start = 0;
  float w = 0;
  // Where the current line may end (`breakEnd`, exclusive) and the next begin (`breakNext`).
  size_t breakEnd = std::u32string::npos, breakNext = 0;
  float widthAtBreak = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == '\n') {
      lines.push_back({start, i - start, w});
      start = i + 1;
      w = 0;
      breakEnd = std::u32string::npos;
      continue;
    }
    const float adv = font.Advance(c, fontSize);
    // A break is also allowed before such a character, so Latin text followed by an ideograph can
    // split there; i > start keeps the line from ending empty.
    if (BreaksAnywhere(c) && i > start) {
      breakEnd = breakNext = i;
      widthAtBreak = w;
    }
    // A space never forces a wrap, so it may hang past the edge. i > start leaves at least one
    // character on a line, even when the rectangle is narrower than that character.
    if (wrap && c != ' ' && i > start && w + adv > width + kWidthSlack) {
      if (breakEnd != std::u32string::npos) {
        lines.push_back({start, breakEnd - start, widthAtBreak});
        start = breakNext;
        w = 0;
        // The characters between the break and i move to the new line, so their advances are
        // summed afresh; c itself is added below.
        for (size_t k = start; k < i; ++k) w += font.Advance(chars[k], fontSize);
      } else {
        // No break opportunity since the line began: the word is wider than the rectangle and is
        // cut before c.
        lines.push_back({start, i - start, w});
        start = i;
        w = 0;
      }
      breakEnd = std::u32string::npos;
    }
    w += adv;
    if (c == ' ') {
      // The space ends the line when it breaks here and is not drawn at the next line's start.
      breakEnd = i;
      breakNext = i + 1;
      // The width leaves out the space just added, so centred and right-aligned lines are placed
      // by their visible end.
      widthAtBreak = w - adv;
    } else if (BreaksAnywhere(c)) {
      breakEnd = breakNext = i + 1;
      widthAtBreak = w;
    }
  }
  lines.push_back({start, chars.size() - start, w});
  return lines;
}

TextLayout LayoutOnce(Font& font, std::u32string chars, const TextSettings& s, const Rect& rect) {
  TextLayout out;
  out.chars = std::move(chars);
  const float size = static_cast<float>(std::max(s.fontSize, 1));
  const float scale = s.scale > 0 && std::isfinite(s.scale) ? s.scale : 1.0f;
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  std::vector<TextLine> lines = BreakLines(font, out.chars, size, wrap, rect.width);

  out.lineHeight = font.LineHeight(size) * s.lineSpacing;
  size_t shown = lines.size();
  if (s.verticalOverflow == VerticalWrapMode::Truncate && out.lineHeight > 0) {
    // The small addition absorbs division error: a quotient of 2.99995 still counts as 3 lines,
    // while 2.5 gives 2.
    const auto fit = static_cast<size_t>(std::floor(rect.height / out.lineHeight + 1e-4f));
    shown = std::clamp<size_t>(fit, 1, lines.size());
  }
  // Measured over all lines, before the resize below drops any. With vertical Overflow nothing is
  // dropped, so the height comparison is what makes best fit try a smaller size.
  out.fits = shown == lines.size() && lines.size() * out.lineHeight <= rect.height + kWidthSlack;
  for (const TextLine& l : lines) out.fits = out.fits && l.width <= rect.width + kWidthSlack;
  lines.resize(shown);
  out.lines = lines;
  out.height = static_cast<float>(shown) * out.lineHeight;

  const int anchor = static_cast<int>(s.alignment);
  // Relies on TextAnchor listing three columns per row: LowerCenter is 7, giving column 1 and row
  // 2. Reordering the enum would break this.
  const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + out.height * 0.5f : rect.yMin() + out.height;
  // Descent is negative below the baseline, so ascent - descent is the glyph extent. With a line
  // height of 24, ascent 16 and descent -4, the spare 4 is halved and the baseline lies 2 + 16 =
  // 18 under the line's top.
  const float ascent = font.Ascent(size), descent = font.Descent(size);
  // Each line's glyph extent is centred in its line box.
  const float baselineDrop = (out.lineHeight - (ascent - descent)) * 0.5f + ascent;
  // Glyphs come in whole pixel sizes: size 15 at scale 1.5 is 22.5, rounded to 23. Offsets and
  // sizes are divided by scale below to return to canvas units, while the pen advances by the
  // unrounded size, so line widths agree with BreakLines.
  const int px = std::max(1, static_cast<int>(std::lround(size * scale)));

  for (size_t li = 0; li < out.lines.size(); ++li) {
    const TextLine& line = out.lines[li];
    float x = column == 0 ? rect.xMin() : column == 1 ? rect.center().x - line.width * 0.5f : rect.xMax() - line.width;
    const float baseline = top - static_cast<float>(li) * out.lineHeight - baselineDrop;
    for (size_t k = 0; k < line.count; ++k) {
      const char32_t c = out.chars[line.first + k];
      const Glyph g = font.GetGlyph(c, px);
      // Glyphs without an image, such as a space, add no quad but still move the pen.
      if (g.size.x > 0 && g.size.y > 0 && g.uv.z > 0) {
        Vec2 lo = Vec2(x, baseline) + g.offset / scale;
        Vec2 hi = lo + g.size / scale;
        UiQuad q;
        // Corners run lower left, upper left, upper right, lower right, and the uv corners must
        // follow the same order. In g.uv, z and w are width and height.
        q.pos[0] = {lo.x, lo.y};
        q.pos[1] = {lo.x, hi.y};
        q.pos[2] = {hi.x, hi.y};
        q.pos[3] = {hi.x, lo.y};
        q.uv[0] = {g.uv.x, g.uv.y};
        q.uv[1] = {g.uv.x, g.uv.y + g.uv.w};
        q.uv[2] = {g.uv.x + g.uv.z, g.uv.y + g.uv.w};
        q.uv[3] = {g.uv.x + g.uv.z, g.uv.y};
        out.quads.push_back(q);
      }
      x += font.Advance(c, size);
    }
  }
  return out;
}

}  // namespace

// The generation is compared around each pass because quads hold atlas coordinates that a restart
// makes stale. After two disturbed passes the third is returned unchecked, so text that keeps
// restarting the atlas cannot loop forever.
TextLayout LayoutText(Font& font, std::string_view utf8, const TextSettings& settings, const Rect& rect) {
  std::u32string chars = DecodeUtf8(utf8);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const uint64_t generation = font.generation();
    TextLayout layout = LayoutOnce(font, chars, settings, rect);
    // An atlas that started over during the layout moved the earlier glyphs: lay out again.
    if (font.generation() == generation) return layout;
  }
  return LayoutOnce(font, std::move(chars), settings, rect);
}

// Newlines get no special treatment here; their advance is added like any other character's.
float TextWidth(Font& font, std::string_view utf8, float fontSize) {
  float w = 0;
  for (char32_t c : DecodeUtf8(utf8)) w += font.Advance(c, fontSize);
  return w;
}

// The returned pointer is owned by `font` or `resolved_`, so callers use it at once and don't
// store it. It is null when no face could be found, which each caller checks.
Font* Text::ResolvedFont() {
  App* app = App::TryCurrent();
  const bool bold = fontStyle == FontStyle::Bold;
  if (font) {
    // Bold of the default face is the bold face; other faces have no bold of their own.
    if (bold && app && font == app->resources().Load<Font>("Font/Default")) {
      if (FontPtr b = app->resources().Load<Font>("Font/Bold")) return (resolved_ = b).get();
    }
    return font.get();
  }
  // Looked up once per style: a missing face is one log line, not one per frame.
  if (lookedUp_ && resolvedStyle_ == fontStyle) return resolved_.get();
  // lookedUp_ stays false here, so a call made before an App exists doesn't stop a later one from
  // loading the face.
  if (!app) return nullptr;
  resolved_ = app->resources().Load<Font>(bold ? "Font/Bold" : "Font/Default");
  resolvedStyle_ = fontStyle;
  lookedUp_ = true;
  return resolved_.get();
}

namespace {
// Glyphs are rasterised at the canvas's scale, not at the element's own: a label that pops in or
// is pressed would otherwise fill the atlas with a new size every frame of its animation.
float PixelsPerUnit(const Text& text) {
  // No canvas, or a scale that is tiny or not finite, falls back to one pixel per unit.
  Canvas* c = text.canvas();
  float s = c ? c->rootCanvas()->scaleFactor() : 1.0f;
  return std::isfinite(s) && s > 0.01f ? s : 1.0f;
}
}  // namespace

float Text::preferredWidth() {
  Font* f = ResolvedFont();
  if (!f) return 0;
  float widest = 0;
  // The width of 0 is ignored because wrapping is off; '\n' still splits, so this is the widest of
  // the authored lines.
  for (const TextLine& l : BreakLines(*f, DecodeUtf8(text), static_cast<float>(std::max(fontSize, 1)), false, 0))
    widest = std::max(widest, l.width);
  return widest;
}

float Text::preferredHeight() {
  Font* f = ResolvedFont();
  RectTransform* rt = rectTransform();
  if (!f || !rt) return 0;
  TextSettings s;
  s.fontSize = fontSize;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.lineSpacing = lineSpacing;
  Rect r = rt->rect();
  // Line count times line height times spacing: 3 lines of 20 at spacing 1.5 need 90. Empty text
  // still counts as one line.
  return BreakLines(*f, DecodeUtf8(text), static_cast<float>(std::max(fontSize, 1)),
                    horizontalOverflow == HorizontalWrapMode::Wrap, r.width)
             .size() *
         f->LineHeight(static_cast<float>(std::max(fontSize, 1))) * lineSpacing;
}

void Text::BuildMesh(std::vector<UiMesh>& out) {
  Font* f = ResolvedFont();
  RectTransform* rt = rectTransform();
  // Set before the early return, so cachedFontSize is current even when nothing is drawn.
  usedFontSize_ = fontSize;
  if (!f || !rt || text.empty()) return;
  const Rect r = rt->rect();
  TextSettings s;
  s.fontSize = fontSize;
  s.scale = PixelsPerUnit(*this);
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;

  TextLayout layout;
  if (resizeTextForBestFit) {
    // The largest whole size that fits, searched from the top; the minimum when none does.
    int hi = std::max(resizeTextMaxSize, 1), lo = std::clamp(resizeTextMinSize, 1, hi);
    // lo never exceeds hi, so the loop runs at least once and layout is filled. When no size fits,
    // it ends with the layout for lo. Each step is a full layout that requests glyphs at that
    // size, so a wide range costs time and atlas space.
    for (int size = hi; size >= lo; --size) {
      s.fontSize = size;
      layout = LayoutText(*f, text, s, r);
      if (layout.fits) break;
    }
    usedFontSize_ = s.fontSize;
  } else {
    layout = LayoutText(*f, text, s, r);
  }

  UiMesh mesh;
  mesh.texture = f->atlas().get();
  const Color main = color * stateTint;
  // Each copy starts from the untouched layout quads, so offsets don't add up. Later copies draw
  // over earlier ones, hence shadow, then outline, then the text itself.
  auto addCopy = [&](Vec2 offset, const Color& c) {
    for (UiQuad q : layout.quads) {
      for (Vec2& p : q.pos) p += offset;
      q.color = c;
      mesh.quads.push_back(q);
    }
  };
  // Shadow and outline alpha are multiplied by the text's own, so they fade with it: 0.5 under a
  // half-transparent text becomes 0.25.
  if (shadowOffset != Vec2(0)) addCopy(shadowOffset, Color(Vec3(shadowColor), shadowColor.a * main.a));
  if (outlineWidth > 0) {
    const Color oc(Vec3(outlineColor), outlineColor.a * main.a);
    const float w = outlineWidth;
    for (Vec2 d :
         {Vec2(-w, 0), Vec2(w, 0), Vec2(0, -w), Vec2(0, w), Vec2(-w, -w), Vec2(-w, w), Vec2(w, -w), Vec2(w, w)})
      addCopy(d, oc);
  }
  addCopy(Vec2(0), main);
  if (!mesh.quads.empty()) out.push_back(std::move(mesh));
}

void Text::Describe() {
  auto& reg = ComponentRegistry::Get();
  // The names carry no values, so their order has to match the enumerators in text.h.
  reg.RegisterEnum<TextAnchor>("TextAnchor", {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
  reg.RegisterEnum<FontStyle>("FontStyle", {"Normal", "Bold"});
  reg.RegisterEnum<HorizontalWrapMode>("HorizontalWrapMode", {"Wrap", "Overflow"});
  reg.RegisterEnum<VerticalWrapMode>("VerticalWrapMode", {"Truncate", "Overflow"});
  reg.Register<Text>("Text")
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("color", &Text::color)
      .Field("raycastTarget", &Text::raycastTarget)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("verticalOverflow", &Text::verticalOverflow)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
      .Field("outlineColor", &Text::outlineColor)
      .Field("outlineWidth", &Text::outlineWidth)
      .Field("shadowColor", &Text::shadowColor)
      .Field("shadowOffset", &Text::shadowOffset);
}

}  // namespace engine
