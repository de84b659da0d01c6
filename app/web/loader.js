// The page's loader. It makes the page an installable, offline web app and starts the game behind
// one progress bar:
//   1. registers the service worker (sw.js), which keeps this build's files in a cache named by
//      the build's version, so a second visit plays without a network and a new build replaces
//      the old cache; nothing waits for it;
//   2. reads files.json (the build's version and sizes; from the network while there is one) and
//      fetches the game's script, WebAssembly and data of that version together, counting the
//      bytes of all three into the bar;
//   3. hands the WebAssembly and the data to the runtime (Module.wasmBinary,
//      Module.getPreloadedPackage) and runs the script, whose page part (page.js) does the rest;
//   4. puts the three files into the version's cache when they are not there yet (a first visit,
//      before the service worker was in charge), so the next visit finds them offline without
//      downloading them again.
// Each file is asked for as NAME?v=VERSION: a service worker of another build (a returning player's,
// before the new one takes over) then fetches it from the network instead of answering from its
// own cache, so the three files always belong to one build.
// The bar stays until the game has drawn its first frame.
(function () {
  'use strict';
  var fill = document.getElementById('fill');
  var bar = document.getElementById('bar');
  var statusLine = document.getElementById('status');
  var loading = document.getElementById('loading');
  function show(fraction, text) {
    var pct = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = pct + '%';
    bar.setAttribute('aria-valuenow', String(pct));
    if (text !== undefined) statusLine.textContent = text;
  }
  function fail(text) {
    statusLine.textContent = text;
    fill.style.background = '#e5484d';
  }

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function (err) {
      console.warn('swingcut: no offline copy (' + err + ')');
    });
  }

  var TYPES = { 'swingcut.js': 'text/javascript', 'swingcut.wasm': 'application/wasm',
                'swingcut.data': 'application/octet-stream' };
  // Copies what was fetched into the version's cache where it is missing. A browser without the
  // cache (or a full one) only loses the offline copy.
  // Resolves true once every file is in the cache (window.swingcutKept, for whoever drives the page).
  function keepForOffline(version, files) {
    if (!window.caches) return Promise.resolve(false);
    return caches.open('swingcut-' + version).then(function (cache) {
      return Promise.all(Object.keys(files).map(function (name) {
        return cache.match(name).then(function (hit) {
          if (hit) return null;
          return cache.put(name, new Response(files[name], { headers: { 'Content-Type': TYPES[name] } }));
        });
      }));
    }).then(function () { return true; }, function (err) {
      console.warn('swingcut: the offline copy could not be kept (' + err + ')');
      return false;
    });
  }

  // The body of `name` as an ArrayBuffer, reporting the bytes received so far through `progress`.
  function fetchCounted(name, progress) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (b) { progress(b.byteLength); return b; });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var received = 0;
      return (function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(received);
            var at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(step.value);
          received += step.value.length;
          progress(received);
          return pump();
        });
      })();
    });
  }

  // For whoever drives the page: resolves true once the game's script has run (Module and its
  // hooks exist from then on), false when loading failed.
  var startedResolve;
  window.swingcutStarted = new Promise(function (resolve) { startedResolve = resolve; });

  var started = performance.now();
  registerServiceWorker();
  fetch('files.json', { cache: 'no-cache' }).then(function (r) {
    if (!r.ok) throw new Error('files.json: ' + r.status);
    return r.json();
  }).then(function (info) {
    var names = ['swingcut.js', 'swingcut.wasm', 'swingcut.data'];
    var total = 0;
    names.forEach(function (n) { total += info.files[n] || 0; });
    var got = {};
    function progress(name) {
      return function (bytes) {
        got[name] = bytes;
        var sum = 0;
        names.forEach(function (n) { sum += got[n] || 0; });
        var mb = function (b) { return (b / 1048576).toFixed(1); };
        show(total ? sum / total : 0, 'Loading… ' + mb(sum) + ' / ' + mb(total) + ' MB');
      };
    }
    var ask = function (n) { return n + '?v=' + encodeURIComponent(info.version); };
    return Promise.all(names.map(function (n) { return fetchCounted(ask(n), progress(n)); })).then(function (bodies) {
      return { info: info, script: bodies[0], wasm: bodies[1], data: bodies[2] };
    });
  }).then(function (got) {
    show(1, 'Starting…');
    // What the page's figures are made of: ms from the loader's start until all three files are in.
    window.swingcutLoad = { version: got.info.version, fetchedMs: performance.now() - started };
    window.swingcutKept = keepForOffline(got.info.version, { 'swingcut.js': got.script, 'swingcut.wasm': got.wasm, 'swingcut.data': got.data });
    var Module = window.Module = window.Module || {};
    Module.wasmBinary = got.wasm;
    var data = got.data;
    // The data file's loader asks for its package here before it would fetch it itself.
    Module.getPreloadedPackage = function () {
      var d = data;
      data = null;  // the runtime copies it into its file system; the page keeps no second copy
      return d;
    };
    Module.swingcutFirstFrame = function () {
      loading.classList.add('done');
      setTimeout(function () { loading.style.display = 'none'; }, 300);
    };
    Module.swingcutLoadFailed = fail;
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([got.script], { type: 'text/javascript' }));
    script.onload = function () { startedResolve(true); };
    script.onerror = function () { startedResolve(false); };
    document.body.appendChild(script);
  }).catch(function (err) {
    console.error('swingcut: the game could not be loaded: ' + err);
    fail('The game could not be loaded. Check the connection and reload the page.');
    startedResolve(false);
  });
})();
