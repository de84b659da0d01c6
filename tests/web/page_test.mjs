// The page as a player gets it, in headless Chromium, served by the project's own server
// (scripts/serve_web.py) on a phone profile (390 x 844 CSS pixels, device pixel ratio 3):
//   1. a first visit at 9 Mbit/s (Chromium's network emulation): the bytes fetched and the time
//      to the game's first frame, served precompressed and, for comparison, plain (the files
//      themselves, as a server without the copies sends them), counting the page's and its service
//      worker's fetches (network.mjs); the loading screen shows one bar
//      over everything, part-way (a screenshot is kept);
//   2. the web app's pieces: the manifest (name, portrait, standalone, theme colour, icons that
//      exist) and the favicon;
//   3. portrait and landscape screenshots; held sideways the game stays a portrait column;
//   4. a lost and restored WebGL context: the idle play screen, its game time held, looks as
//      before, and the browser warns of no object of a lost context;
//   5. offline: with the server stopped, a reload still starts and plays (the service worker's
//      copy);
//   6. log levels: the platform's information line reaches console.log, not console.error (on a
//      visit without ?quiet, which keeps information lines off the console);
//   7. the canvas's pixel budget: the canvas holds no more pixels than the budget, never fewer
//      than one per CSS pixel nor more than the device's ratio gives, keeps the page's shape, is
//      drawn to its corners, and follows a resize; a malformed budget is refused with a warning.
// Figures are printed on lines starting "figure:". Skips (77) as browser_smoke.mjs does.
//
//   node page_test.mjs --source REPO --out DIR
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs, skip, check, finish, failureCount } from './checks.mjs';
import { Browser, CHROMIUM } from './browser.mjs';
import { serve } from './serve.mjs';
import { NetworkTally } from './network.mjs';
import { decodePng, comparePictures } from './png.mjs';

const { source, out } = parseArgs('page_test.mjs --source REPO --out DIR', ['source', 'out']);

const PHONE = { width: 390, height: 844, scale: 3 };
const SIDEWAYS = { width: 844, height: 390, scale: 3 };
const MBIT = 9;

if (!existsSync(CHROMIUM)) skip(`Chromium is not installed at ${CHROMIUM} (bash scripts/setup.sh web installs it)`);
if (spawnSync('em++', ['--version']).status !== 0) skip('emscripten is not installed (bash scripts/setup.sh web)');
const web = join(source, 'build', 'web');
const build = spawnSync('bash', [join(source, 'scripts', 'web.sh'), '--if-cached'], { encoding: 'utf8' });
if (build.status === 3) skip('the browser build\'s libraries are not built yet: run `bash scripts/web.sh` once (a few minutes)');
if (build.status !== 0) {
  console.error(build.stderr.slice(-4000));
  check(false, 'the browser build is brought up to date by scripts/web.sh');
  process.exit(1);
}
mkdirSync(out, { recursive: true });

// The project's server on a free port; resolves once it says where it listens.
function servePrecompressed() {
  const proc = spawn('python3', [join(source, 'scripts', 'serve_web.py'), '--port', '0', '--directory', web],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let text = '';
    proc.stdout.on('data', (d) => {
      text += d;
      const m = /serving (http:\/\/\S+)/.exec(text);
      if (m) resolve({ url: m[1], close: () => new Promise((r) => { proc.on('exit', r); proc.kill(); }) });
    });
    proc.on('exit', (code) => reject(new Error(`serve_web.py exited with ${code}`)));
  });
}

// A fresh browser's first visit at MBIT Mbit/s: bytes on the wire, time to the first frame, and a
// screenshot of the loading screen once a third of the way through.
async function firstVisit(server, label) {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage(PHONE);
    // Everything the browser fetches, the service worker's fetches included, at MBIT Mbit/s.
    const tally = await NetworkTally.start(browser, page, { downloadMbit: MBIT, latencyMs: 20 });
    const dom = browser.waitFor('Page.domContentEventFired', page.sessionId);
    await page.send('Page.navigate', { url: server.url + '?quiet' });
    await dom;
    let loadingShot = null;
    if (label === 'precompressed') {
      // The bar, part-way: asked for in the page so no wall-clock wait is needed here.
      const pct = await page.evaluate(`new Promise((resolve) => {
        (function look() {
          const bar = document.getElementById('bar');
          const v = bar ? Number(bar.getAttribute('aria-valuenow')) : 0;
          if (v >= 30) resolve(v); else requestAnimationFrame(look);
        })();
      })`);
      loadingShot = join(out, 'page_loading.png');
      await page.screenshot(loadingShot);
      check(pct >= 30 && pct < 100, 'the loading screen shows one bar part-way through script, wasm and data', `${pct} %`);
    }
    await page.evaluate('window.swingcutStarted');
    await page.evaluate('Module.swingcutAtFrame(1)');
    const firstFrameMs = await page.evaluate('Module.swingcutFirstFrameMs');
    const load = await page.evaluate('window.swingcutLoad');
    return { bytes: tally.bytes(), requests: tally.requests(), firstFrameMs, loadingShot, load };
  } finally {
    await browser.close();
  }
}

// Holds the page's game time, takes a screenshot (NAME.png), loses and restores the WebGL context,
// lets the new renderer draw, takes another (NAME_after_context_loss.png) and compares the two.
async function compareAcrossLostContext(page, name) {
  await page.evaluate('Module.swingcutHold(true)');
  await page.evaluate('Module.swingcutAtHeldDraw(2)');
  const beforeShot = join(out, `${name}.png`);
  await page.screenshot(beforeShot);
  await page.evaluate(`new Promise((resolve) => {
    const canvas = document.getElementById('canvas');
    const lose = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    canvas.addEventListener('webglcontextrestored', () => resolve(true), { once: true });
    canvas.addEventListener('webglcontextlost', () => requestAnimationFrame(() => lose.restoreContext()), { once: true });
    lose.loseContext();
  })`);
  // The new renderer's first pictures may still be building programs; a few frames settle it.
  await page.evaluate('Module.swingcutAtHeldDraw(30)');
  const afterShot = join(out, `${name}_after_context_loss.png`);
  await page.screenshot(afterShot);
  await page.evaluate('Module.swingcutHold(false)');
  // The same state drawn by a second renderer: only rounding may tell them apart, so a pixel
  // counts as different beyond 8 of 255 in a channel, and at most 0.05 % of them may be.
  const cmp = comparePictures(decodePng(readFileSync(beforeShot)), decodePng(readFileSync(afterShot)), 8);
  const pct = (v) => (v * 100).toFixed(3);
  console.log(`figure: ${name}: after a lost context ${pct(cmp.differ)} % of the pixels differ, ${pct(cmp.whitened)} % turned white`);
  check(cmp.differ < 0.0005, `${name}: the picture after a lost and restored context matches the one before`,
    `${pct(cmp.differ)} % differ, ${pct(cmp.whitened)} % white`);
}

// The canvas of `page` against the pixel budget the page says it keeps (`c.size`: the exact size
// expected), and against the page's picture: the game drawn to the canvas's four corners.
async function checkCanvas(page, c, where) {
  const m = await page.evaluate(`({ w: Module.canvas.width, h: Module.canvas.height, cssW: Module.canvas.clientWidth,
    cssH: Module.canvas.clientHeight, device: window.devicePixelRatio, budget: Module.swingcutPixelBudget })`);
  const size = `${m.w}x${m.h}`;
  const label = `${c.what} (${where})`;
  const detail = `${size} for ${m.cssW}x${m.cssH} CSS pixels at ${m.device}, budget ${m.budget}`;
  if (c.size) check(size === c.size, `${label}: the canvas is ${c.size}`, detail);
  const pixels = m.w * m.h;
  // One pixel per CSS pixel is the least a canvas gets, whatever the budget.
  const within = m.budget > 0 ? pixels <= Math.max(m.budget, m.cssW * m.cssH) : true;
  const least = m.w >= m.cssW && m.h >= m.cssH;
  const most = m.w <= Math.floor(m.cssW * m.device) && m.h <= Math.floor(m.cssH * m.device);
  check(within && least && most, `${label}: within the budget, at least one pixel per CSS pixel, at most the device's`, detail);
  // A budget that binds is used, not undershot (only the rounding down of each side is lost).
  if (m.budget > 0 && m.cssW * m.cssH * m.device * m.device > m.budget && m.budget > m.cssW * m.cssH)
    check(pixels >= m.budget * 0.99, `${label}: the budget is spent`, detail);
  check(Math.abs(m.w / m.h - m.cssW / m.cssH) < 2 / m.h, `${label}: the canvas keeps the page's shape`, detail);
  if (c.warns) check(m.budget === (await page.evaluate('Module.swingcutDefaultPixelBudget')), `${label}: the default budget is kept`, detail);
  // Drawn to the corners: each corner's patch of the screenshot holds something other than black
  // (a viewport left at another size leaves a strip of the canvas undrawn).
  await page.evaluate('Module.swingcutAtFrame(Module.swingcutFrame + 2)');
  const file = join(out, 'page_budget_check.png');
  await page.screenshot(file);
  const shot = decodePng(readFileSync(file));
  const patch = (x0, y0) => {
    let lit = 0;
    for (let y = y0; y < y0 + 8; ++y)
      for (let x = x0; x < x0 + 8; ++x) {
        const i = (y * shot.width + x) * 4;
        if (shot.pixels[i] + shot.pixels[i + 1] + shot.pixels[i + 2] > 30) ++lit;
      }
    return lit;
  };
  const corners = [patch(0, 0), patch(shot.width - 8, 0), patch(0, shot.height - 8), patch(shot.width - 8, shot.height - 8)];
  check(corners.every((n) => n === 64), `${label}: the picture reaches the canvas's four corners`, JSON.stringify(corners));
}

let server = await servePrecompressed();
try {
  // 1. First visits.
  const plainServer = await serve(web);
  let plain;
  try {
    plain = await firstVisit(plainServer, 'plain');
  } finally {
    await plainServer.close();
  }
  const fast = await firstVisit(server, 'precompressed');
  const mb = (b) => (b / 1e6).toFixed(2);
  console.log(`figure: first visit at ${MBIT} Mbit/s, plain files: ${mb(plain.bytes)} MB fetched, first frame at ${(plain.firstFrameMs / 1000).toFixed(2)} s`);
  console.log(`figure: first visit at ${MBIT} Mbit/s, precompressed: ${mb(fast.bytes)} MB fetched, first frame at ${(fast.firstFrameMs / 1000).toFixed(2)} s`);
  for (const [label, v] of [['plain', plain], ['precompressed', fast]])
    console.log(`figure: ${label}: all files in at ${v.load.fetchedMs.toFixed(0)} ms from the loader's start`);
  // The count is the wire's: the plain visit must have brought every byte of the game's three files.
  const game = JSON.parse(readFileSync(join(web, 'files.json'), 'utf8')).files;
  const gameBytes = ['swingcut.js', 'swingcut.wasm', 'swingcut.data'].reduce((sum, n) => sum + game[n], 0);
  check(plain.bytes >= gameBytes && plain.bytes < gameBytes * 1.1, 'the plain visit\'s count holds the game\'s files once',
    `${mb(plain.bytes)} MB counted, the files are ${mb(gameBytes)} MB`);
  const byWorker = (v) => v.requests.filter((r) => r.by === 'service_worker').reduce((sum, r) => sum + r.bytes, 0);
  console.log(`figure: of the precompressed visit's bytes, the service worker fetched ${mb(byWorker(fast))} MB`);
  check(fast.bytes < plain.bytes * 0.6, 'the precompressed copies are what goes over the wire', `${mb(fast.bytes)} MB against ${mb(plain.bytes)} MB`);
  check(fast.firstFrameMs < plain.firstFrameMs, 'the first frame comes sooner precompressed',
    `${fast.firstFrameMs.toFixed(0)} ms against ${plain.firstFrameMs.toFixed(0)} ms`);
  // A player's visits, at full speed.
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage(PHONE);
    check(await page.goto(server.url + '?quiet'), 'the page starts the game');
    // The first visit keeps the game's files in its build's cache itself, the service worker being
    // not yet in charge of it.
    const kept = await page.evaluate(`window.swingcutKept.then((ok) => caches.open('swingcut-' + window.swingcutLoad.version))
      .then((cache) => Promise.all(['swingcut.js', 'swingcut.wasm', 'swingcut.data'].map((n) => cache.match(n).then((r) => !!r))))`);
    check(kept.every(Boolean), 'the first visit keeps the script, WebAssembly and data for offline', JSON.stringify(kept));
    // The first visit ran before the service worker took charge (the page kept its files in the
    // cache itself): the second is the one it serves.
    check(await page.reload(), 'the second visit starts the game');
    await page.evaluate('Module.swingcutAtFrame(1)');

    // 2. The web app's pieces.
    const manifest = await page.evaluate(`fetch('manifest.webmanifest').then((r) => r.json())`);
    check(manifest.name === 'Swing Cut' && manifest.display === 'standalone' && manifest.orientation === 'portrait' &&
      /^#[0-9a-f]{6}$/i.test(manifest.theme_color), 'the manifest names the game, standalone, portrait, a theme colour', JSON.stringify(manifest));
    const icons = await page.evaluate(`Promise.all(${JSON.stringify(manifest.icons.map((i) => i.src).concat(['favicon.png']))}
      .map((src) => fetch(src).then((r) => r.ok && r.headers.get('content-type') === 'image/png')))`);
    check(icons.length >= 3 && icons.every(Boolean), 'every icon of the manifest and the favicon are served as PNGs', JSON.stringify(icons));

    // 3 and 4. The idle play screen in portrait, before and after a lost context, both of the same
    // held game state (the pickups turn and the start button breathes, so two moments differ).
    await page.evaluate('Module.swingcutAtFrame(Module.swingcutFrame + 90)');
    const hidden = await page.evaluate("getComputedStyle(document.getElementById('loading')).display");
    check(hidden === 'none', 'the loading screen is gone once the game draws', `display ${hidden}`);
    const lostBefore = page.console.length;
    await compareAcrossLostContext(page, 'page_portrait');
    const foreign = page.console.slice(lostBefore).filter((l) => /does not belong to this context|INVALID_OPERATION/i.test(l));
    check(foreign.length === 0, 'no GL object of the lost context is used again', foreign.slice(0, 3).join('\n'));

    // 5. Offline: the server goes away; the page reloads from the service worker's copy.
    await server.close();
    server = null;
    const controlled = await page.evaluate('navigator.serviceWorker.controller !== null');
    check(controlled, 'a service worker controls the page after the first visit');
    // Only this build's files come from its cache: a page of another build asking for its own
    // gets nothing here (the network is gone), so one load never mixes two builds.
    const asked = await page.evaluate(`Promise.all(['swingcut.js?v=' + window.swingcutLoad.version, 'swingcut.js?v=another-build']
      .map((u) => fetch(u).then((r) => r.ok, () => false)))`);
    check(asked[0] === true && asked[1] === false, 'offline, the service worker answers for its own build only',
      `this build ${asked[0]}, another ${asked[1]}`);
    const restarted = await page.reload();
    check(restarted === true, 'with the server gone, the reloaded page starts the game');
    if (restarted) {
      const frame = await page.evaluate('Module.swingcutAtFrame(60)', 120);
      check(frame >= 60, 'and plays offline', `frame ${frame}`);
      await page.screenshot(join(out, 'page_offline.png'));
    }
  } finally {
    await browser.close();
  }

  // 3. Landscape.
  if (!server) server = await servePrecompressed();
  const sideBrowser = await Browser.launch();
  try {
    const side = await sideBrowser.newPage(SIDEWAYS);
    // Not quiet: this visit's console shows where each level of the log goes.
    await side.goto(server.url);
    await side.evaluate('Module.swingcutAtFrame(90)');
    // 6. Log levels: information to console.log; a clean start says nothing louder.
    const info = side.consoleLevels.find((l) => l.text.includes('platform: haptics through'));
    check(info && info.type === 'log', 'an information line goes to console.log', info ? info.type : 'not logged');
    const loud = side.consoleLevels.filter((l) => l.type === 'error' || l.type === 'warning');
    check(loud.length === 0, 'a clean start writes nothing to console.warn or console.error',
      loud.slice(0, 3).map((l) => `${l.type}: ${l.text}`).join('\n'));
    await compareAcrossLostContext(side, 'page_landscape');
    const box = await side.evaluate(`(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
      return { w: r.width, h: r.height, left: r.left }; })()`);
    check(box.h > box.w * 1.5 && box.left > 0, 'held sideways the game is a portrait column in the middle', JSON.stringify(box));
  } finally {
    await sideBrowser.close();
  }

  // 7. The pixel budget, on the phone and then on a tablet-sized page.
  const budgetBrowser = await Browser.launch();
  try {
    const cases = [
      { query: '', what: 'the default budget' },
      { query: '&pixel-budget=0', what: 'no budget', size: '1170x2532' },
      { query: '&pixel-budget=1', what: 'a budget below one pixel per CSS pixel', size: '390x844' },
      { query: '&pixel-budget=999999999', what: 'a budget beyond the device\'s ratio', size: '1170x2532' },
      { query: '&pixel-budget=600000', what: 'a small budget' },
      { query: '&pixel-budget=2e6', what: 'a malformed budget', warns: true },
    ];
    for (const c of cases) {
      const page = await budgetBrowser.newPage(PHONE);
      await page.goto(server.url + '?quiet' + c.query);
      await page.evaluate('Module.swingcutAtFrame(30)');
      await checkCanvas(page, c, 'phone');
      if (c.warns) {
        const warned = page.consoleLevels.some((l) => l.type === 'warning' && l.text.includes('pixel-budget'));
        check(warned, `${c.what}: the page warns that the budget is not a whole number`);
      }
      if (c.query === '') {
        await page.screenshot(join(out, 'page_budget_phone.png'));
        // A tablet's page: four times the CSS pixels, the same budget.
        await page.send('Emulation.setDeviceMetricsOverride', { width: 768, height: 1024, deviceScaleFactor: 2, mobile: true });
        await page.evaluate(`new Promise((resolve) => { (function wait() {
          if (Module.canvas.clientWidth === 768) requestAnimationFrame(() => requestAnimationFrame(resolve));
          else requestAnimationFrame(wait); })(); })`);
        await page.evaluate('Module.swingcutAtFrame(Module.swingcutFrame + 5)');
        await checkCanvas(page, c, 'resized to a tablet');
      }
    }
  } finally {
    await budgetBrowser.close();
  }
} catch (e) {
  check(false, 'the browser run completes', e.stack);
} finally {
  if (server) await server.close();
}
writeFileSync(join(out, 'page_test.log'), `${failureCount()} failures\n`);
finish();
