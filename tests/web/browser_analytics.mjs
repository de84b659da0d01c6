// The browser build delivering its analytics with fetch to the loopback collector
// (tools/analytics_collector.py), which fails a third of the requests:
//   1. a seeded autoplay level in the page; its events are the run report's;
//   2. the page opened again (as a player comes back), idle for a while, so that what the first
//      visit could not deliver before it ended goes out now;
//   3. the collector holds the first visit's events exactly once, in order, numbered 1, 2, 3 …,
//      under the install id the page keeps in its preference store, with the game's version.
// The collector's address reaches the page from a script run before the page's own (never from
// the address bar). Skips like browser_smoke.mjs where Chromium or the browser build is missing.
//
//   node browser_analytics.mjs --source REPO --out DIR
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { parseArgs, skip, check, checkNoScriptErrors, finish } from './checks.mjs';
import { Browser, CHROMIUM } from './browser.mjs';
import { serve } from './serve.mjs';

const { source } = parseArgs('browser_analytics.mjs --source REPO', ['source']);

if (!existsSync(CHROMIUM)) skip(`Chromium is not installed at ${CHROMIUM} (bash scripts/setup.sh web installs it)`);
if (spawnSync('em++', ['--version']).status !== 0) skip('emscripten is not installed (bash scripts/setup.sh web)');
const made = spawnSync('bash', [join(source, 'scripts', 'web.sh'), '--if-cached'], { encoding: 'utf8' });
if (made.status === 3) skip('the browser build\'s libraries are not built yet: run `bash scripts/web.sh` once');
if (made.status !== 0) {
  console.error(made.stderr.slice(-4000));
  check(false, 'the browser build is brought up to date by scripts/web.sh');
  process.exit(1);
}

// The collector on a free port; it names its address on its first line.
const folder = mkdtempSync(join(tmpdir(), 'swingcut-collector-'));
const collected = join(folder, 'collected.jsonl');
const collector = spawn('python3', [join(source, 'tools', 'analytics_collector.py'), '--port', '0', '--out', collected,
  '--fail-rate', '0.34', '--seed', '4'], { stdio: ['ignore', 'pipe', 'inherit'] });
const collectorUrl = await new Promise((resolve, reject) => {
  const lines = createInterface({ input: collector.stdout });
  lines.once('line', (line) => {
    const m = /listening on (\S+)/.exec(line);
    if (m) resolve(m[1]);
    else reject(new Error(`the collector said: ${line}`));
  });
  collector.once('exit', (code) => reject(new Error(`the collector exited (${code})`)));
});

const server = await serve(join(source, 'build', 'web'));
const browser = await Browser.launch();
try {
  const page = await browser.newPage({ width: 390, height: 844, scale: 1 });
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `window.swingcutCollector = ${JSON.stringify(collectorUrl)};` });
  await page.goto(`${server.url}?autoplay&headless&seed=5&levels=1&report&quiet`);
  const played = JSON.parse(await page.evaluate('Module.swingcutDone()'));
  await page.evaluate('Module.swingcutStored()');
  check(played.levels.length === 1, 'the page plays one level', JSON.stringify(played.levels.map((l) => l.level)));

  await page.goto(`${server.url}?headless&frames=2400&quiet`);
  await page.evaluate('Module.swingcutDone()');
  await page.evaluate('Module.swingcutStored()');
  const prefs = JSON.parse(await page.evaluate(`FS.readFile('/data/prefs.json', { encoding: 'utf8' })`)).entries;
  const install = prefs.install_id?.string;

  const got = existsSync(collected)
    ? readFileSync(collected, 'utf8').split('\n').filter((l) => l).map((l) => JSON.parse(l)) : [];
  const written = played.events;
  const first = got.slice(0, written.length);
  check(new Set(got.map((e) => e.install)).size === 1 && got[0]?.install === install,
    'one install, the one the page keeps', `${install} / ${[...new Set(got.map((e) => e.install))]}`);
  check(got.every((e, i) => e.seq === i + 1), 'every event once, in order, numbered from 1', got.map((e) => e.seq).join(','));
  const same = first.length === written.length && first.every((e, i) =>
    e.type === written[i].type && e.service === written[i].service && e.status === written[i].status &&
    e.progression === written[i].progression);
  check(same, `the first visit's ${written.length} events reached the collector`,
    `\n  sent:      ${JSON.stringify(written.map((e) => [e.service, e.type, e.status ?? '']))}` +
    `\n  collected: ${JSON.stringify(first.map((e) => [e.service, e.type, e.status ?? '']))}`);
  const level = String(played.levels[0]?.level);
  check(got.some((e) => e.status === 'complete' && e.progression === level), `the completion of level ${level} arrived`);
  check(got.every((e) => typeof e.version === 'string' && e.version.length > 0), 'batches carry the game\'s version');
  checkNoScriptErrors(page.console);
} catch (e) {
  check(false, 'the browser run completes', e.stack);
} finally {
  await browser.close();
  await server.close();
  collector.kill();
  rmSync(folder, { recursive: true, force: true });
}
finish();
