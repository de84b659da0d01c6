// The UI module's type listing: one place names every component type and field that scene files
// use, with the enumerations' names as data files spell them.
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace engine {

// An event loads as its list of authored calls; code listeners are run-time state and never copy.
template <> struct Codec<UiEvent> {
  // The node is the list itself, so a scene writes "onClick": [...] with no object around it.
  static void Load(UiEvent& value, const DataNode& node, LoadContext& ctx) {
    Codec<std::vector<UiEventCall>>::Load(value.calls, node, ctx);
  }
  // The clone map is handed down to the calls, where it lets a target inside the copied tree be
  // swapped for its copy. Only d.calls is written, so listeners already added to the destination
  // stay.
  static void Copy(const UiEvent& s, UiEvent& d, const CloneMap& map) {
    Codec<std::vector<UiEventCall>>::Copy(s.calls, d.calls, map);
  }
  static std::string Kind() { return "event"; }
};

// Engine state that copies carry but files never hold.
template <> struct Codec<WrittenPosition> : PlainCopy<WrittenPosition> {
  // The field is listed so that copies carry it through PlainCopy; a file that writes "_placedAt"
  // anyway is failed here with a message naming the field to use instead.
  static void Load(WrittenPosition&, const DataNode&, LoadContext& ctx) {
    ctx.Fail("is kept by the engine and cannot be authored; leave it out (use \"anchoredPosition\")");
  }
  static std::string Kind() { return "engine state"; }
};

// InstallUI calls this every time it runs, not once per app, so the listing has to stay valid when
// it is registered again. A member missing from the listing cannot be set from a scene file.
void RegisterUiTypes() {
  auto& reg = ComponentRegistry::Get();
  // Names are matched to values by position, so they must follow the enumerators' order:
  // "MiddleCenter" is fifth here and fifth in TextAnchor. An enumerator inserted in the middle
  // without its name would shift the meaning of every later one.
  reg.RegisterEnum<TextAnchor>("TextAnchor", {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
  reg.RegisterEnum<FontStyle>("FontStyle", {"Normal", "Bold"});
  // "Overflow" appears in this list and the next; each enumeration has its own names, so the two
  // do not clash.
  reg.RegisterEnum<HorizontalWrapMode>("HorizontalWrapMode", {"Wrap", "Overflow"});
  reg.RegisterEnum<VerticalWrapMode>("VerticalWrapMode", {"Truncate", "Overflow"});
  reg.RegisterEnum<Image::Type>("ImageType", {"Simple", "Sliced", "Filled"});
  reg.RegisterEnum<Image::FillMethod>("FillMethod", {"Horizontal", "Vertical", "Radial360"});
  reg.RegisterEnum<Canvas::RenderMode>("RenderMode", {"ScreenSpaceOverlay"});
  reg.RegisterEnum<CanvasScaler::ScaleMode>("ScaleMode", {"ConstantPixelSize", "ScaleWithScreenSize"});
  reg.RegisterEnum<ScrollRect::MovementType>("MovementType", {"Unrestricted", "Elastic", "Clamped"});
  // The keys of one entry in an event's list. The three arguments are optionals, so a call that
  // leaves out "intArg" differs from one that passes 0, which is how a bool method is given false.
  reg.RegisterRecord<UiEventCall>("UiEventCall")
      .Field("target", &UiEventCall::target)
      .Field("component", &UiEventCall::component)
      .Field("method", &UiEventCall::method)
      .Field("intArg", &UiEventCall::intArg)
      .Field("floatArg", &UiEventCall::floatArg)
      .Field("stringArg", &UiEventCall::stringArg);

  // Layout first: a rectangle is placed before the widgets on it read it at their Awake.
  reg.Register<RectTransform>("RectTransform")
      .Order(-1000)
      .Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_)
      .Field("offsetMin", &RectTransform::authoredOffsetMin_)
      .Field("offsetMax", &RectTransform::authoredOffsetMax_)
      .Field("_placedAt", &RectTransform::written_);
  // One step after RectTransform's -1000, so a canvas comes after the rectangle on its own object
  // and still ahead of types with a higher order.
  reg.Register<Canvas>("Canvas")
      .Order(-999)
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder);
  reg.Register<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor);
  // Image::type is spelled "imageType" in files because "type" already names the component there:
  // {"type": "Image", "imageType": "Sliced"}.
  reg.Register<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("imageType", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillCenter", &Image::fillCenter)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
  // "color" and "raycastTarget" are inherited members named through Text. The resolved face and
  // the size best fit settled on are private working state and are left unlisted, so a file cannot
  // set them.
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
  // Registering Click as a method lets an authored call find it by name, so one event can press
  // another button with {"target": "Start", "method": "Click"}. "onClick" goes through the event
  // codec above.
  reg.Register<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Field("pressedScale", &Button::pressedScale)
      .Field("onClick", &Button::onClick)
      .Method("Click", &Button::Click);
  // "movementType" takes one of the names registered above, such as "Elastic"; a new mode needs
  // its name added there too.
  reg.Register<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
  // The interface walk combines these from the root down. A nested group can only lower what its
  // parents allow, unless "ignoreParentGroups" makes it start afresh.
  reg.Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  // Turning this off hides only the graphics on the mask's own object; its children are still
  // drawn and clipped to its rectangle.
  reg.Register<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace engine
