// The canvas's pixel ratio, for everything in the runtime that asks the browser for the device's
// (SDL sizes the canvas with it when the window is made and on every resize). Linked with
// --js-library, which puts this in place of the runtime's own version. The page's script
// (page.js) decides the ratio from its pixel budget; a page without that script gets the device's.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    if (typeof Module['swingcutCanvasRatio'] === 'function') return Module['swingcutCanvasRatio']();
    return (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
  },
});
