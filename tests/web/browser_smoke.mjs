// The browser build against the native one, in a real headless Chromium:
//   1. a seeded autoplay level in the page (drawing off, fixed 1/60 s frames) gives the same level
//      records as the native executable with the same seed, frame time and screen size, and
//      stores the same level and money;
//   2. after a reload the stored level and money are still those;
//   3. a tap on the start button starts that level (its start event names it), and the page
//      draws it (a screenshot is saved).
// Skips (exit 77, with the reason) where Chromium or the browser build's toolchain is missing, or
// where the browser build was never made and its libraries are not in the cache, so a test run
// never spends minutes compiling them: `bash scripts/web.sh` makes both.
//
//   node browser_smoke.mjs --swingcut EXE --source REPO --out DIR
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, mkdirSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs, skip, check, checkNoScriptErrors, finish } from './checks.mjs';
import { Browser, CHROMIUM } from './browser.mjs';
import { serve } from './serve.mjs';

const { swingcut, source, out } = parseArgs('browser_smoke.mjs --swingcut EXE --source REPO --out DIR', ['swingcut', 'source', 'out']);

// The phone the page is shown on: 390 x 844 CSS pixels at a device pixel ratio of 3.
const PHONE = { width: 390, height: 844, scale: 3 };
const SEED = 5;

if (!existsSync(CHROMIUM)) skip(`Chromium is not installed at ${CHROMIUM} (bash scripts/setup.sh web installs it)`);
if (spawnSync('em++', ['--version']).status !== 0)
  skip('emscripten is not installed, so there is no browser build (bash scripts/setup.sh web installs it)');
// Brings build/web up to date when that is quick: the libraries are already compiled in the cache.
const web = join(source, 'build', 'web');
const build = spawnSync('bash', [join(source, 'scripts', 'web.sh'), '--if-cached'], { encoding: 'utf8' });
if (build.status === 3) skip('the browser build\'s libraries are not built yet: run `bash scripts/web.sh` once (a few minutes)');
if (build.status !== 0) {
  console.error(build.stderr.slice(-4000));
  check(false, 'the browser build is brought up to date by scripts/web.sh');
  process.exit(1);
}

function nativeRun(dataDir) {
  const r = spawnSync(swingcut, ['--headless', '--autoplay', '--seed', String(SEED), '--levels', '1', '--quiet',
    '--size', `${PHONE.width * PHONE.scale}x${PHONE.height * PHONE.scale}`, '--data-dir', dataDir, '--report', '-'],
  { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, maxBuffer: 1 << 26 });
  if (r.status !== 0) throw new Error(`native run failed (${r.status}): ${r.stderr.slice(-2000)}`);
  return JSON.parse(r.stdout);
}

// "Level" and the money record out of a preference file's text.
// The file holds {"entries": {"Level": {"int": 2}, "data_center": {"string": "..."}, ...}}.
function progress(prefsText) {
  const entries = JSON.parse(prefsText).entries || {};
  return { level: entries.Level?.int, money: entries.data_center?.string };
}
const prefsInPage = `FS.readFile('/data/prefs.json', { encoding: 'utf8' })`;

const nativeData = mkdtempSync(join(tmpdir(), 'swingcut-native-'));
const server = await serve(web);
const browser = await Browser.launch();
try {
  const native = nativeRun(nativeData);
  const nativeProgress = progress(readFileSync(join(nativeData, 'prefs.json'), 'utf8'));

  const page = await browser.newPage(PHONE);
  await page.goto(`${server.url}?autoplay&headless&seed=${SEED}&levels=1&report&quiet`);
  const webReport = JSON.parse(await page.evaluate('Module.swingcutDone()'));
  await page.evaluate('Module.swingcutStored()');
  const same = JSON.stringify(webReport.levels) === JSON.stringify(native.levels);
  check(webReport.levels.length === 1 && webReport.levels[0].won !== false, 'the page plays and wins one level',
    JSON.stringify(webReport.levels));
  check(same, `level records equal the native run's (seed ${SEED})`,
    same ? `${webReport.frames} frames` : `\n  web:    ${JSON.stringify(webReport.levels)}\n  native: ${JSON.stringify(native.levels)}`);
  const stored = progress(await page.evaluate(prefsInPage));
  check(JSON.stringify(stored) === JSON.stringify(nativeProgress), 'the page stores the level and money the native run stores',
    `web ${JSON.stringify(stored)}, native ${JSON.stringify(nativeProgress)}`);

  // A player's visit: the page as anyone opens it, with only a report at the end asked for.
  await page.goto(`${server.url}?frames=240&report&quiet`);
  await page.evaluate('Module.swingcutAtFrame(1)');
  const kept = progress(await page.evaluate(prefsInPage));
  check(JSON.stringify(kept) === JSON.stringify(stored), 'after a reload the stored level and money are kept',
    JSON.stringify(kept));
  await page.evaluate('Module.swingcutAtFrame(60)');
  // The start button: centred, at 82 % of the screen's height (the play scene's layout).
  await page.tap(PHONE.width / 2, PHONE.height * 0.82);
  await page.evaluate('Module.swingcutAtFrame(200)');
  mkdirSync(out, { recursive: true });
  const shot = join(out, 'web_smoke.png');
  await page.screenshot(shot);
  const visit = JSON.parse(await page.evaluate('Module.swingcutDone()'));
  const starts = visit.events.filter((e) => e.type === 'progression' && e.status === 'start');
  check(visit.levels.length > 0 && visit.levels[0].level === kept.level, 'the reloaded page plays the stored level',
    JSON.stringify(visit.levels.map((l) => l.level)));
  check(starts.length === 1 && starts[0].progression === String(kept.level), 'a tap on the start button starts the level',
    JSON.stringify(visit.events));
  // A drawn phone screen compresses to far more than a blank one.
  check(statSync(shot).size > 100000, `the page draws the level (${shot})`, `${statSync(shot).size} bytes`);
  checkNoScriptErrors(page.console);
} catch (e) {
  check(false, 'the browser run completes', e.stack);
} finally {
  await browser.close();
  await server.close();
  rmSync(nativeData, { recursive: true, force: true });
}
finish();
