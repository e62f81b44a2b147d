// Measures the browser build for docs/performance.md (scripts/web --measure runs it):
//
//   - download size: bayline.wasm and bayline.data as built, gzip- and brotli-compressed;
//   - page load to the first drawn frame: a first visit (nothing cached, no offline copy)
//     served from 127.0.0.1, so it is the browser's own work: compiling the wasm, unpacking
//     the data, starting the game, the menu's first frame;
//   - frames per second of the first level at 1280x720: the browser's own frame loop in
//     headless Chromium on SwiftShader (what a player sees), the same frames driven as
//     fast as they go (?script, `frames N`, then a read-back that waits for the drawing),
//     and the desktop build under Xvfb on Mesa's llvmpipe, driven the same way.
//
//   BAYLINE_SITE=DIR NODE_PATH=DIR/node_modules BAYLINE_NATIVE_GAME=FILE node web/bench/measure.mjs
//
// Each figure is the median of a few runs. Nothing here is a test: it only prints.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(path.join(process.env.NODE_PATH || '.', 'x.js'));
const puppeteer = require('puppeteer-core');

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '../..');
const site = path.resolve(process.env.BAYLINE_SITE || path.join(source, 'build/web/site'));
const native = process.env.BAYLINE_NATIVE_GAME;
const RUNS = Number(process.env.BAYLINE_MEASURE_RUNS || 3);
const SIZE = { width: 1280, height: 720 };
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bayline-measure-'));

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const mib = (bytes) => (bytes / 1048576).toFixed(2);

function sizes() {
  const build = JSON.parse(fs.readFileSync(path.join(site, 'build.json'), 'utf8'));
  const rows = ['bayline.wasm', 'bayline.data'].map((name) => ({ name, ...build.files[name] }));
  const sum = (key) => rows.reduce((total, row) => total + row[key], 0);
  rows.push({ name: 'together', bytes: sum('bytes'), gzip: sum('gzip'), brotli: sum('brotli') });
  console.log('download size (MiB)        as built   gzip   brotli');
  for (const r of rows) console.log(`  ${r.name.padEnd(24)} ${mib(r.bytes).padStart(7)} ${mib(r.gzip).padStart(6)} ${mib(r.brotli).padStart(7)}`);
}

async function startServer() {
  const child = spawn(process.execPath, [path.join(source, 'web/tools/serve.mjs'), site, '--port', '0'],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  const port = await new Promise((resolve) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const found = /127\.0\.0\.1:(\d+)/.exec(text);
      if (found) resolve(Number(found[1]));
    });
  });
  return { child, port };
}

async function withBrowser(fn) {
  const browser = await puppeteer.launch({
    executablePath: process.env.BAYLINE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(work, 'profile-')),
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
  });
  try {
    return await fn(browser);
  } finally {
    await browser.close();
  }
}

async function openPage(browser, port, query) {
  const page = await browser.newPage();
  await page.setViewport(SIZE);
  await page.goto(`http://127.0.0.1:${port}/${query}`, { waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 180000 });
  return page;
}

const ask = async (page, line) => JSON.parse(await page.evaluate((l) => window.baylineConsole(l), line)).value;

async function firstFrame(port) {
  const times = [];
  for (let i = 0; i < RUNS; ++i) {
    times.push(await withBrowser(async (browser) => {
      const page = await openPage(browser, port, '?nocache');
      return page.evaluate(() => window.baylineTimings.firstFrameMs);
    }));
  }
  console.log(`page load to the first drawn frame: ${(median(times) / 1000).toFixed(2)} s (runs: ${times.map((t) => (t / 1000).toFixed(2)).join(', ')})`);
}

async function browserFps(port) {
  const shown = [];
  const driven = [];
  await withBrowser(async (browser) => {
    for (let i = 0; i < RUNS; ++i) {
      const page = await openPage(browser, port, '?nocache&scene=1');
      await sleep(3000);
      const f0 = await ask(page, 'frame-count');
      const t0 = Date.now();
      await sleep(10000);
      const f1 = await ask(page, 'frame-count');
      shown.push((f1 - f0 - 1) / ((Date.now() - t0) / 1000));
      await page.close();

      const scripted = await openPage(browser, port, '?nocache&script&scene=1');
      await ask(scripted, 'frames 30');
      const seconds = await scripted.evaluate(() => {
        const readBack = () => {
          const copy = document.createElement('canvas');
          copy.width = copy.height = 1;
          copy.getContext('2d').drawImage(document.getElementById('canvas'), 0, 0, 1, 1);
          copy.getContext('2d').getImageData(0, 0, 1, 1);
        };
        readBack();
        // One frame a call: the page draws what each call left, so every frame is drawn.
        const start = performance.now();
        for (let i = 0; i < 120; ++i) window.baylineConsole('frames 1');
        readBack();
        return (performance.now() - start) / 1000;
      });
      driven.push(120 / seconds);
      await scripted.close();
    }
  });
  console.log(`first level, 1280x720, Chromium on SwiftShader: ${median(shown).toFixed(1)} fps shown by the page's own loop, ` +
              `${median(driven).toFixed(1)} fps driven as fast as it goes`);
}

// One X server for the desktop runs: DISPLAY when set, else a private Xvfb (on display
// BAYLINE_BENCH_DISPLAY, or the first free one).
async function startDisplay() {
  if (process.env.DISPLAY) return { display: process.env.DISPLAY, stop: () => {} };
  const wanted = process.env.BAYLINE_BENCH_DISPLAY;
  const server = spawn('Xvfb', [...(wanted ? [`:${wanted}`] : ['-displayfd', '1']), '-screen', '0',
                                `${SIZE.width}x${SIZE.height}x24`, '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const display = wanted ? `:${wanted}` : await new Promise((resolve) => {
    server.stdout.once('data', (chunk) => resolve(`:${String(chunk).trim()}`));
  });
  await sleep(1000);
  return { display, stop: () => server.kill() };
}

// The desktop game under Xvfb (Mesa llvmpipe), driven the same way: the time of 600 more
// frames, startup taken out by a run of 60.
async function nativeFps() {
  if (!native || !fs.existsSync(native)) {
    console.log('desktop game: not built (BAYLINE_NATIVE_GAME), not measured');
    return;
  }
  const { display, stop } = await startDisplay();
  const run = (frames) => {
    const script = path.join(work, `frames-${frames}.txt`);
    fs.writeFileSync(script, `frames ${frames}\n`);
    const data = fs.mkdtempSync(path.join(work, 'data-'));
    const start = process.hrtime.bigint();
    const r = spawnSync(native, ['--size', `${SIZE.width}x${SIZE.height}`, '--scene', 'Level', '--data-dir', data,
                                 '--script', script],
                        { encoding: 'utf8', env: { ...process.env, DISPLAY: display, ALSOFT_DRIVERS: 'null' } });
    if (r.status !== 0) throw new Error(`the desktop game failed: ${r.stderr}`);
    return Number(process.hrtime.bigint() - start) / 1e9;
  };
  const fps = [];
  try {
    for (let i = 0; i < RUNS; ++i) fps.push(600 / (run(660) - run(60)));
  } finally {
    stop();
  }
  console.log(`first level, 1280x720, desktop build on llvmpipe under Xvfb: ${median(fps).toFixed(1)} fps driven as fast as it goes`);
}

sizes();
const { child, port } = await startServer();
try {
  await firstFrame(port);
  await browserFps(port);
} finally {
  child.kill();
}
await nativeFps();
fs.rmSync(work, { recursive: true, force: true });
