// Screenshots and frame times of the browser build in headless Chromium, at a phone's size
// (390 x 844 CSS pixels, device pixel ratio 3): one seeded autoplay level drawn frame by frame,
// with a screenshot as it passes each frame asked for. Not a test: a tool for looking at the page.
//
//   node tests/web/capture.mjs OUT_DIR name:frame ...   e.g. idle:5 run:400 finale:1300 victory:1750
// Needs build/web (bash scripts/web.sh). Prints the run's report (frame times in msPerFrame).
import { writeFileSync, mkdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser } from './browser.mjs';
import { serve } from './serve.mjs';

const [outDir, ...wanted] = process.argv.slice(2);
if (!outDir || wanted.length === 0) {
  console.error('usage: capture.mjs OUT_DIR name:frame ...');
  process.exit(2);
}
const shots = wanted.map((w) => ({ name: w.split(':')[0], frame: Number(w.split(':')[1]) })).sort((a, b) => a.frame - b.frame);
const last = shots[shots.length - 1].frame;
const query = process.env.SWINGCUT_QUERY || `autoplay&seed=5&fixed-dt=0.0166667&frames=${last + 1}&report&quiet`;
mkdirSync(outDir, { recursive: true });

const web = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'web');
const server = await serve(web);
const browser = await Browser.launch();
try {
  const page = await browser.newPage({ width: 390, height: 844, scale: 3 });
  await page.goto(server.url + '?' + query);
  // Timing of whole animation frames as the page sees them.
  await page.evaluate(`(function () {
    window.rafTimes = [];
    let prev = 0;
    function tick(t) { if (prev) window.rafTimes.push(t - prev); prev = t; requestAnimationFrame(tick); }
    requestAnimationFrame(tick);
  })()`);
  for (const shot of shots) {
    const at = await page.evaluate(`Module.swingcutAtFrame(${shot.frame})`);
    await page.screenshot(join(outDir, `${shot.name}.png`));
    console.log(`${shot.name}: frame ${at}`);
  }
  const report = await page.evaluate('Module.swingcutDone()');
  const raf = await page.evaluate('window.rafTimes.slice().sort((a, b) => a - b)');
  writeFileSync(join(outDir, 'report.json'), report);
  const r = JSON.parse(report);
  console.log(JSON.stringify({ frames: r.frames, msPerFrame: r.msPerFrame, levels: r.levels }));
  console.log(`animation frame interval: median ${raf[raf.length >> 1]?.toFixed(1)} ms, p99 ${raf[Math.floor(raf.length * 0.99)]?.toFixed(1)} ms`);
} finally {
  await browser.close();
  await server.close();
}
