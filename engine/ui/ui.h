#pragma once
// The UI module: screen-space canvases with rectangle transforms, images, texts, buttons, scroll
// views, canvas groups, masks and pointer events.
//
// InstallUI registers the component types (Canvas, CanvasScaler, RectTransform, Image, Text,
// Button, ScrollRect, CanvasGroup, Mask), the texture/sprite and font resources, and adds the UI
// system to the app. Each frame the system:
//   - right after the frame's input is applied (before Start and Update): turns touches and the
//     mouse into pointer events (pointer_events.h), so a click handler runs before the frame's
//     Update sees the same input;
//   - after LateUpdate (so layouts, tweens and late moves of the frame are in): refits canvases,
//     lays out rectangle transforms, and fills engine::Overlay() with every canvas's quads in
//     draw order. The renderer draws and clears the overlay in the render phase.
// Idempotent per app.
//
// A screen in a scene file (every element has a RectTransform; the root has Canvas and
// CanvasScaler):
//
//   {"name": "Canvas", "components": [
//      {"type": "RectTransform"}, {"type": "Canvas"},
//      {"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0}],
//    "children": [
//      {"name": "Start", "components": [
//         {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
//          "anchoredPosition": [0, 200], "sizeDelta": [360, 120]},
//         {"type": "Image", "sprite": "Sprite/button_green", "imageType": "Sliced"},
//         {"type": "Button", "onClick": [{"target": "GameManager", "method": "GameStartClick"}]}],
//       "children": [
//         {"name": "Label", "components": [
//            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
//            {"type": "Text", "text": "START", "fontSize": 48, "fontStyle": "Bold",
//             "alignment": "MiddleCenter", "color": "#ffffffff", "outlineWidth": 2}]}]}]}
namespace engine {

class App;

void InstallUI(App& app);

// Registers the UI component types with ComponentRegistry (InstallUI calls it).
void RegisterUiTypes();

}  // namespace engine
