// The UI module's type list: every component type that scene files use, each listed (name,
// fields, methods and the enumerations' names as data files spell them) beside its class.
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace engine {

void RegisterUiTypes() {
  RectTransform::Describe();
  Canvas::Describe();
  CanvasScaler::Describe();
  Image::Describe();
  Text::Describe();
  Button::Describe();
  ScrollRect::Describe();
  CanvasGroup::Describe();
  Mask::Describe();
}

}  // namespace engine
