// The page's frame time against the canvas's pixel budget, in headless Chromium with software
// WebGL on a phone's profile (390 x 844 CSS pixels, device pixel ratio 3), beside its floor: the
// same page size drawing one lit full-screen pass (floor_lit.html) in the same browser.
//
// Each configuration is a fresh browser on the page, playing one seeded autoplay level at a fixed
// frame time (so every configuration draws the same moments); the intervals between the page's
// animation frames are taken over the road's stretch of that level (frames FROM to TO). Rounds
// interleave the configurations and the floor, so a neighbour's load falls on all of them alike.
// Prints one JSON line per configuration and round, then one summary line per configuration:
// median and p99 of its frame interval over all rounds, frames per second, and the ratio of its
// frame rate to the floor's (the goal is >= 0.8).
//
//   node bench/web/page_pixels.mjs [--rounds N] [--from F] [--to F] [--configs a,b,...] [--web DIR]
//
// A configuration is `floor`, `floor@D` (the floor's canvas at ratio D; `floor@game`: at the ratio
// the shipped page's canvas had earlier in the same round), or the game with
// `budget=N` (its default pixel budget replaced by N 3D pixels; 0: no budget, every pixel drawn),
// `scale=S` (the 3D scene at S of the canvas's resolution) and/or `dpr=D` (the canvas at ratio D, stretched by the compositor, as a capped ratio would be),
// joined by `+`, e.g. `budget=0+dpr=2`. `game` alone is the page as it ships. Needs a browser
// build (--web, default build/web: bash scripts/web.sh); run it under taskset to keep cores free
// for others.
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { existsSync } from 'node:fs';
import { Browser, CHROMIUM } from '../../tests/web/browser.mjs';
import { serve } from '../../tests/web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const PHONE = { width: 390, height: 844, scale: 3 };

const args = { rounds: '3', from: '240', to: '540', configs: 'floor,game,budget=0', web: join(here, '..', '..', 'build', 'web') };
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const web = args.web;
const rounds = Math.max(1, Number(args.rounds));
const from = Number(args.from), to = Number(args.to);
const configs = args.configs.split(',').filter(Boolean);
if (!existsSync(CHROMIUM)) throw new Error(`no Chromium at ${CHROMIUM} (bash scripts/setup.sh web)`);
if (!existsSync(join(web, 'swingcut.wasm'))) throw new Error(`no browser build in ${web} (bash scripts/web.sh)`);

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1))];
}

// Records the page's animation-frame timestamps from its first script on, before anything else
// the page runs; `dpr` (optional) is the device pixel ratio the page's scripts see.
function recorder(dpr) {
  const pretend = dpr ? `Object.defineProperty(window, 'devicePixelRatio', { get: () => ${dpr} });` : '';
  return `${pretend}
    window.benchStamps = [];
    (function tick(t) { window.benchStamps.push(t); requestAnimationFrame(tick); })(0);`;
}

async function measureFloor(browser, gameServer, floorServer, dpr) {
  const page = await browser.newPage(PHONE);
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: recorder(null) });
  await page.goto(floorServer.url + 'floor_lit.html' + (dpr ? `?dpr=${dpr}` : ''));
  const error = await page.evaluate('window.floorError || null');
  if (error) throw new Error(`floor: ${error}`);
  // The same number of frames as the game's stretch, after a second's worth to settle (every
  // frame of the floor is the same, so waiting for the game's FROM would only cost time).
  const frames = to - from;
  const settle = 60;
  const start = await page.evaluate(`new Promise((resolve) => {
    (function wait() { if (window.floorFrame >= ${settle}) resolve(window.benchStamps.length); else requestAnimationFrame(wait); })();
  })`);
  await page.evaluate(`new Promise((resolve) => {
    (function wait() { if (window.floorFrame >= ${settle + frames}) resolve(); else requestAnimationFrame(wait); })();
  })`);
  const stamps = await page.evaluate(`window.benchStamps.slice(${start})`);
  const canvas = await page.evaluate(`(() => { const c = document.getElementById('canvas'); return c.width + 'x' + c.height; })()`);
  return { stamps: stamps.slice(0, frames + 1), canvas };
}

async function measureGame(browser, server, config) {
  const page = await browser.newPage(PHONE);
  const opts = Object.fromEntries(config.split('+').filter((p) => p.includes('=')).map((p) => p.split('=')));
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: recorder(opts.dpr) });
  const query = ['autoplay', 'seed=5', 'fixed-dt=0.0166667', `frames=${to + 2}`, 'quiet'];
  if (opts.budget !== undefined) query.push(`pixel-budget=${opts.budget}`);
  if (opts.scale !== undefined) query.push(`render-scale=${opts.scale}`);
  await page.goto(server.url + '?' + query.join('&'));
  const start = await page.evaluate(`Module.swingcutAtFrame(${from}).then(() => window.benchStamps.length)`);
  await page.evaluate(`Module.swingcutAtFrame(${to})`);
  const stamps = await page.evaluate(`window.benchStamps.slice(${start})`);
  const canvas = await page.evaluate(`Module.canvas.width + 'x' + Module.canvas.height`);
  return { stamps, canvas };
}

const gameServer = await serve(web);
const floorServer = await serve(here);
const samples = Object.fromEntries(configs.map((c) => [c, []]));
const sizes = {};
const spans = {};
let gameCanvas = null;  // the shipped page's canvas in this round, for floor@game
try {
  for (let round = 1; round <= rounds; ++round) {
    for (const config of configs) {
      const browser = await Browser.launch();
      try {
        let floorRatio = config.split('@')[1];
        if (floorRatio === 'game') {
          if (!gameCanvas) throw new Error('floor@game needs a game configuration before it');
          // Half a pixel over the game's height, so that rounding down gives the game's size.
          floorRatio = ((gameCanvas.h + 0.5) / PHONE.height).toFixed(5);
        }
        const r = config.startsWith('floor')
          ? await measureFloor(browser, gameServer, floorServer, floorRatio)
          : await measureGame(browser, gameServer, config);
        if (config === 'game') gameCanvas = { h: Number(r.canvas.split('x')[1]) };
        const intervals = r.stamps.slice(1).map((t, i) => t - r.stamps[i]).sort((a, b) => a - b);
        samples[config].push(...intervals);
        spans[config] = (spans[config] || 0) + (r.stamps[r.stamps.length - 1] - r.stamps[0]);
        sizes[config] = { canvas: r.canvas };
        console.log(JSON.stringify({ round, config, frames: intervals.length, medianMs: +quantile(intervals, 0.5).toFixed(2),
          p99Ms: +quantile(intervals, 0.99).toFixed(2), ...sizes[config] }));
      } finally {
        await browser.close();
      }
    }
  }
} finally {
  await gameServer.close();
  await floorServer.close();
}

const summary = {};
for (const config of configs) {
  const s = samples[config].sort((a, b) => a - b);
  // Frames per second over the whole stretch: the browser hands out animation frames on its
  // 60 Hz beat, so single intervals are multiples of 16.7 ms and only their count is fine-grained.
  summary[config] = { medianMs: quantile(s, 0.5), p99Ms: quantile(s, 0.99), fps: (1000 * s.length) / spans[config] };
}
const floor = summary.floor;
for (const config of configs) {
  const m = summary[config];
  const line = { figure: `page frame (${config})`, medianMs: +m.medianMs.toFixed(2), p99Ms: +m.p99Ms.toFixed(2),
    fps: +m.fps.toFixed(1), ...sizes[config] };
  if (floor && !config.startsWith('floor')) {
    line.floorMedianMs = +floor.medianMs.toFixed(2);
    line.floorP99Ms = +floor.p99Ms.toFixed(2);
    line.fpsRatio = +(m.fps / floor.fps).toFixed(3);
    line.p99Ratio = +(m.p99Ms / floor.p99Ms).toFixed(3);
    line.goal = 'fpsRatio >= 0.8';
  }
  console.log(JSON.stringify(line));
}
