// The page's loader. It makes the page an installable, offline web app and starts the game behind
// one progress bar:
//   1. registers the service worker (sw.js), which keeps this build's files in a cache named by
//      the build's version, so a second visit plays without a network and a new build replaces
//      the old cache; the first visit waits (briefly) for it to take charge, so the files fetched
//      below go into the cache;
//   2. fetches the game's script, WebAssembly and data together, counting the bytes of all three
//      into the bar (files.json, written by the build, gives their sizes);
//   3. hands the WebAssembly and the data to the runtime (Module.wasmBinary,
//      Module.getPreloadedPackage) and runs the script, whose page part (page.js) does the rest.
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

  // Resolves once a service worker controls the page, or at once where there is none (an address
  // that is not secure, a browser without them), or after a short wait at worst.
  function serviceWorkerInCharge() {
    if (!('serviceWorker' in navigator)) return Promise.resolve(false);
    return navigator.serviceWorker.register('sw.js').then(function () {
      if (navigator.serviceWorker.controller) return true;
      return new Promise(function (resolve) {
        var timer = setTimeout(function () { resolve(false); }, 4000);
        navigator.serviceWorker.addEventListener('controllerchange', function () {
          clearTimeout(timer);
          resolve(true);
        });
      });
    }).catch(function (err) {
      console.warn('swingcut: no offline copy (' + err + ')');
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
  var workerMs = 0;
  serviceWorkerInCharge().then(function (offline) {
    window.swingcutOffline = offline;
    workerMs = performance.now() - started;
    return fetch('files.json', { cache: 'no-cache' }).then(function (r) {
      if (!r.ok) throw new Error('files.json: ' + r.status);
      return r.json();
    });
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
    return Promise.all(names.map(function (n) { return fetchCounted(n, progress(n)); })).then(function (bodies) {
      return { info: info, script: bodies[0], wasm: bodies[1], data: bodies[2] };
    });
  }).then(function (got) {
    show(1, 'Starting…');
    // What the page's figures are made of (ms from the loader's start): the service worker taking
    // charge, and all three files in.
    window.swingcutLoad = { version: got.info.version, workerMs: workerMs, fetchedMs: performance.now() - started };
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
