// The page's part of the browser build, run before the game's runtime starts (linked in with
// --pre-js). It turns the address's query into the command line, keeps the canvas to its pixel
// budget, mounts the persistent data folder and reads it in before main runs, and copies it back
// to the browser's storage whenever the game asks (after each preference write and when the page
// is hidden).
(function () {
  'use strict';

  // The canvas holds at most this many pixels (the page's own option ?pixel-budget=N; 0: no cap,
  // the device's full ratio). Measured with software WebGL on a phone's profile (390 × 844 CSS
  // pixels at a ratio of 3; bench/web/page_pixels.mjs): at the full 2.96 M pixels one lit
  // full-screen pass alone ran at 12–20 frames a second and the game at 14–15; at this budget
  // (789 × 1709) the same pass runs at the browser's 60 and the game at 45–47, at 1.8 M the game
  // at 37, at 1.0 M at 55 with visibly softer text. A smaller 3D scene inside a full-ratio canvas
  // saved nothing: the canvas's own pixels are the cost. A budget rather than a fixed ratio keeps
  // a large screen (a tablet) from costing more than a phone. The interface is drawn into the same
  // canvas, so its text is as sharp as the ratio the budget leaves, never below one canvas pixel
  // per CSS pixel.
  var DEFAULT_PIXEL_BUDGET = 1350000;

  // Only options that name no path and start nothing may come from an address someone else can
  // craft: a link must not be able to point the game at files or at a report target.
  var flags = { autoplay: '--autoplay', headless: '--headless', quiet: '--quiet' };
  var values = {
    levels: '--levels', frames: '--frames', 'fixed-dt': '--fixed-dt', seed: '--seed', level: '--level',
    'safe-area-top': '--safe-area-top', scene: '--scene', reflections: '--reflections',
    'render-scale': '--render-scale'
  };
  var args = [];
  var pixelBudget = DEFAULT_PIXEL_BUDGET;
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    if (key in flags) args.push(flags[key]);
    else if (key === 'pixel-budget') {
      if (/^[0-9]{1,9}$/.test(value)) pixelBudget = Number(value);
      else console.warn('swingcut: ?pixel-budget=' + value + ' is not a whole number of pixels; the default ' + DEFAULT_PIXEL_BUDGET + ' is kept');
    }
    else if (key in values) args.push(values[key], value);
    else if (key === 'report') args.push('--report', '-');  // to the page (Module.swingcutReport)
    else console.warn('swingcut: ?' + key + ' is not an option the page passes on; ignored');
  });
  // An analytics collector only from whoever serves or drives the page (a script that runs before
  // this one sets window.swingcutCollector), never from the address: a crafted link must not be
  // able to send a player's events elsewhere.
  if (typeof window.swingcutCollector === 'string') args.push('--collector', window.swingcutCollector);
  Module['arguments'] = args;
  Module['canvas'] = document.getElementById('canvas');

  // The ratio of canvas pixels to CSS pixels (app/web/library_pixels.js hands it to SDL, which
  // sizes the canvas with it whenever the window is made or resized): the device's, lowered until
  // the canvas fits the pixel budget, but never below one pixel per CSS pixel.
  Module.swingcutPixelBudget = pixelBudget;
  Module.swingcutDefaultPixelBudget = DEFAULT_PIXEL_BUDGET;
  Module.swingcutCanvasRatio = function () {
    var device = window.devicePixelRatio || 1;
    var canvas = Module['canvas'];
    var css = canvas ? canvas.clientWidth * canvas.clientHeight : 0;
    if (!(pixelBudget > 0) || !(css > 0)) return device;
    return Math.min(device, Math.max(1, Math.sqrt(pixelBudget / css)));
  };

  // The runtime's own status texts go on the loading screen's line (app/web/loader.js) while it
  // is up; an empty text is the runtime saying it is done.
  var statusLine = document.getElementById('status');
  Module['setStatus'] = function (text) {
    if (statusLine && text) statusLine.textContent = text;
  };

  // On a phone, the first tap takes the page fullscreen and holds it in portrait where the browser
  // allows either (an installed app is already both; a browser may refuse, which changes nothing).
  var askedFullscreen = false;
  window.addEventListener('pointerdown', function (e) {
    if (askedFullscreen || e.pointerType !== 'touch') return;
    askedFullscreen = true;
    var root = document.documentElement;
    var full = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : null;
    Promise.resolve(full).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
    }).catch(function () {});
  }, { capture: true });

  // The log, kept for tests and for a player's bug report (bounded).
  Module.swingcutLog = [];
  function keep(line) {
    if (Module.swingcutLog.length < 5000) Module.swingcutLog.push(line);
  }
  // Information comes on the runtime's standard output, warnings and errors on its standard error
  // with their tag (engine/core/log.h): each goes to the console under its own level.
  Module['print'] = function (text) { keep(text); console.log(text); };
  Module['printErr'] = function (text) {
    keep(text);
    if (text.indexOf('[warn] ') === 0) console.warn(text);
    else console.error(text);
  };

  // For whoever drives the page (tests, tools): promises of a frame number and of the run's end,
  // so nothing needs to poll. The game calls swingcutOnFrame after every animation frame and
  // swingcutOnDone once, with the report (or null) in Module.swingcutReport.
  Module.swingcutFrame = 0;
  var frameWaiters = [];
  Module.swingcutOnFrame = function (frame) {
    Module.swingcutFrame = frame;
    if (typeof Module.swingcutFirstFrame === 'function') {
      Module.swingcutFirstFrame();
      Module.swingcutFirstFrame = null;
      Module.swingcutFirstFrameMs = performance.now();
    }
    frameWaiters = frameWaiters.filter(function (w) {
      if (frame < w.frame) return true;
      w.resolve(frame);
      return false;
    });
  };
  Module.swingcutAtFrame = function (frame) {
    return new Promise(function (resolve) {
      if (Module.swingcutFrame >= frame) resolve(Module.swingcutFrame);
      else frameWaiters.push({ frame: frame, resolve: resolve });
    });
  };
  // Holding game time: while held, every animation frame draws the same state again and no frame
  // is stepped. swingcutHold(true) resolves once a held picture has been drawn; swingcutAtHeldDraw(n)
  // once n more have been (a restored context, say, has drawn its first pictures).
  Module.swingcutHeld = false;
  Module.swingcutHeldDraws = 0;
  var heldWaiters = [];
  Module.swingcutOnHeldDraw = function () {
    Module.swingcutHeldDraws++;
    heldWaiters = heldWaiters.filter(function (w) {
      if (Module.swingcutHeldDraws < w.count) return true;
      w.resolve(Module.swingcutHeldDraws);
      return false;
    });
  };
  Module.swingcutAtHeldDraw = function (more) {
    var count = Module.swingcutHeldDraws + more;
    return new Promise(function (resolve) { heldWaiters.push({ count: count, resolve: resolve }); });
  };
  Module.swingcutHold = function (held) {
    Module.swingcutHeld = held;
    return held ? Module.swingcutAtHeldDraw(1) : Promise.resolve(Module.swingcutFrame);
  };
  var doneWaiters = [];
  Module.swingcutOnDone = function () {
    doneWaiters.forEach(function (resolve) { resolve(Module.swingcutReport); });
    doneWaiters = [];
  };
  Module.swingcutDone = function () {
    return new Promise(function (resolve) {
      if (Module.swingcutStatus !== undefined) resolve(Module.swingcutReport);
      else doneWaiters.push(resolve);
    });
  };
  // Resolves once every copy asked for so far has reached the browser's storage.
  Module.swingcutStored = function () {
    return new Promise(function (resolve) {
      (function check() {
        if (!copying) resolve(Module.swingcutPersisted);
        else storedWaiters.push(check);
      })();
    });
  };
  var storedWaiters = [];

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('swingcut-data');
    FS.syncfs(true, function (err) {
      if (err) console.error('swingcut: the saved progress could not be read from the browser storage: ' + err);
      removeRunDependency('swingcut-data');
    });
  });

  // One copy at a time; a request during a copy runs once more after it, so the last write always
  // reaches the storage.
  var copying = false;
  var again = false;
  Module.swingcutPersisted = 0;
  Module.swingcutPersist = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      var waiting = storedWaiters;
      storedWaiters = [];
      if (err) console.error('swingcut: saving the progress to the browser storage failed: ' + err);
      else Module.swingcutPersisted++;
      if (again) {
        again = false;
        Module.swingcutPersist();
      }
      waiting.forEach(function (check) { check(); });
    });
  };
})();
