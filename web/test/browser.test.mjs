// The browser build in a real browser: the system's Chromium, headless, drawing WebGL 2
// with SwiftShader, the page served on 127.0.0.1 (and no other address resolves). The
// tests run in order on one browser profile, as one player's visits:
//
//   the menu draws; console scripts play as they do on the desktop (the first level to the
//   park button and past it, the level flow, numbers); the mouse and the keyboard, then
//   touches, tilt and the first-touch sound work through the page; the progress outlives
//   the browser being killed a second after the last change, or just after the page was
//   hidden;
//   the page starts from its offline cache with the server gone, a new build replaces the
//   cached one and keeps the progress; an unreadable saved state is moved aside.
//
// Any console error fails the test it happens in (a test that provokes one names it).
// Screenshots go to BAYLINE_TEST_OUT.
//
//   BAYLINE_SITE=build/web/site NODE_PATH=build/web/npm/node_modules \
//     [BAYLINE_NATIVE_GAME=build/release/src/bayline] node --test web/test/
//
// With BAYLINE_NATIVE_GAME every console answer must be the desktop game's, to the last
// character (so every number reads and prints the same); without it the scripts' decisive
// answers are checked alone.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const require = createRequire(path.join(process.env.NODE_PATH || '.', 'x.js'));
const puppeteer = require('puppeteer-core');

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '../..');
const site = path.resolve(process.env.BAYLINE_SITE || path.join(source, 'build/web/site'));
const native = process.env.BAYLINE_NATIVE_GAME && fs.existsSync(process.env.BAYLINE_NATIVE_GAME)
  ? path.resolve(process.env.BAYLINE_NATIVE_GAME) : null;
const out = path.resolve(process.env.BAYLINE_TEST_OUT || fs.mkdtempSync(path.join(os.tmpdir(), 'bayline-web-out-')));
const chromium = process.env.BAYLINE_CHROMIUM || '/usr/bin/chromium';
const scripts = {
  park: path.join(source, 'tests/fixtures/scripts/park_first_level.txt'),
  flow: path.join(source, 'tests/fixtures/scripts/level_flow.txt'),
  numbers: path.join(here, 'scripts/numbers.txt'),
};
// Pages the player drives are the size of a small laptop screen; scripted pages, which draw
// every frame of a script with a software renderer, a quarter of that.
const VIEW = { width: 1280, height: 720 };
const SCRIPT_VIEW = { width: 640, height: 360 };
const START_TIMEOUT = 180000;

fs.mkdirSync(out, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bayline-web-test-'));
const profile = path.join(work, 'profile');

// ------------------------------------------------------------------ the server
let server = null;
let port = 0;

function startServer(folder) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(source, 'web/tools/serve.mjs'), folder, '--port', String(port)],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (found) {
        port = Number(found[1]);
        resolve(child);
      }
    });
    child.on('exit', (code) => reject(new Error(`the server stopped (${code}) before it served: ${text}`)));
  });
}

async function stopServer() {
  if (!server) return;
  const child = server;
  server = null;
  child.removeAllListeners('exit');
  await new Promise((resolve) => { child.once('exit', resolve); child.kill('SIGTERM'); });
}

const url = (query = '') => `http://127.0.0.1:${port}/${query}`;

// ------------------------------------------------------------------ the browser
let browser = null;

async function launch() {
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           // Sound waits for a gesture, as in a player's browser.
           '--autoplay-policy=document-user-activation-required',
           // Nothing but the test's server is reachable.
           '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
           '--disable-background-networking', '--disable-component-update', '--no-first-run'],
  });
}

// Kills the browser as a crash or a power cut would: nothing gets to save on the way out.
async function killBrowser() {
  const child = browser.process();
  await new Promise((resolve) => { child.once('exit', resolve); child.kill('SIGKILL'); });
  browser = null;
}

// Errors the page printed; each test checks the ones it made.
let consoleErrors = [];

function watch(page) {
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  page.on('pageerror', (error) => consoleErrors.push(`uncaught: ${error.message}`));
}

function expectNoConsoleErrors(allowed = []) {
  const unexpected = consoleErrors.filter((text) => !allowed.some((pattern) => pattern.test(text)));
  consoleErrors = [];
  assert.deepEqual(unexpected, [], 'the page printed errors');
}

async function waitRunning(page) {
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', { timeout: START_TIMEOUT });
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== 'running') {
    const why = await page.evaluate(() => document.querySelector('#problem .message').textContent);
    assert.fail(`the page did not start the game (${state}): ${why}`);
  }
}

async function open(query = '', { touch = false, quiet = false } = {}) {
  const page = await browser.newPage();
  watch(page);
  await page.setViewport({ ...(query.includes('script') ? SCRIPT_VIEW : VIEW), hasTouch: touch });
  await page.goto(url(query), { waitUntil: 'load' });
  if (quiet) {
    const deadline = Date.now() + START_TIMEOUT;
    while (await quietly(page, 'document.body.dataset.state') === 'loading' && Date.now() < deadline) await sleep(200);
    assert.equal(await quietly(page, 'document.body.dataset.state'), 'running');
  } else {
    await waitRunning(page);
  }
  return page;
}

// Evaluates without the user activation that puppeteer's evaluate grants the page, for
// what must happen before the player's first gesture.
async function quietly(page, expression) {
  const session = await page.createCDPSession();
  try {
    const { result, exceptionDetails } = await session.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true, userGesture: false });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
    return result.value;
  } finally {
    await session.detach();
  }
}

const say = (page, line) => page.evaluate((l) => window.baylineConsole(l), line);

async function ask(page, line) {
  const answer = JSON.parse(await say(page, line));
  assert.equal(answer.error, undefined, `${line}: ${answer.error}`);
  return answer.value;
}

// Polls a console query until it answers `wanted` (the page's own frames move the game).
async function until(page, line, wanted, timeout = 30000) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    last = await ask(page, line);
    if (JSON.stringify(last) === JSON.stringify(wanted)) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`${line} answered ${JSON.stringify(last)}, not ${JSON.stringify(wanted)}`);
}

const shot = (page, name) => page.screenshot({ path: path.join(out, `${name}.png`) });

// Distinct colours of the frame just drawn (read back in the same task that drew it).
const colours = (page) => page.evaluate(() => {
  window.baylineConsole('frames 1');
  const copy = document.createElement('canvas');
  copy.width = 64;
  copy.height = 36;
  const g = copy.getContext('2d');
  g.drawImage(document.getElementById('canvas'), 0, 0, copy.width, copy.height);
  const data = g.getImageData(0, 0, copy.width, copy.height).data;
  const seen = new Set();
  for (let i = 0; i < data.length; i += 4) seen.add(((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4));
  return seen.size;
});

// Page coordinates of a UI object's centre (the console's rect is in screen pixels from the
// bottom left; the canvas fills the page).
async function centreOf(page, objectPath) {
  const answer = JSON.parse(await quietly(page, `window.baylineConsole(${JSON.stringify(`rect ${objectPath}`)})`));
  assert.equal(answer.error, undefined, `rect ${objectPath}: ${answer.error}`);
  const r = answer.value;
  const screen = await quietly(page, '[document.getElementById("canvas").width, document.getElementById("canvas").height]');
  const view = page.viewport();
  return { x: (r.x + r.width / 2) * view.width / screen[0], y: (screen[1] - (r.y + r.height / 2)) * view.height / screen[1] };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until every saved change has been copied out to IndexedDB.
const saved = (page) => page.waitForFunction(() => {
  const s = Module.baylineSave;
  return s.usable && s.timer === null && !s.running && s.copies > 0;
}, { timeout: 10000 });

// ------------------------------------------------------------------ console scripts
function scriptLines(file) {
  return fs.readFileSync(file, 'utf8').split('\n').filter((line, i, all) => i < all.length - 1 || line !== '');
}

function nativeAnswers(file) {
  const data = fs.mkdtempSync(path.join(work, 'native-'));
  const run = spawnSync(native, ['--headless', '--data-dir', data, '--script', file],
                        { encoding: 'utf8', env: { ...process.env, ALSOFT_DRIVERS: 'null' } });
  return run.stdout.split('\n').filter(Boolean);
}

// Runs a script line by line through the page's console; with the desktop game at hand
// every answer must be its answer to the same script.
async function playScript(page, file, { onLine } = {}) {
  const answers = [];
  for (const line of scriptLines(file)) {
    const answer = await say(page, line);
    if (answer) answers.push(answer);
    if (onLine) await onLine(line, answer);
  }
  if (native) {
    const expected = nativeAnswers(file);
    assert.equal(answers.length, expected.length, `${path.basename(file)}: ${answers.length} answers, the desktop gave ${expected.length}`);
    answers.forEach((answer, i) => assert.equal(answer, expected[i],
                                                `${path.basename(file)}: the browser answered\n  ${answer}\nthe desktop\n  ${expected[i]}`));
  }
  return answers.map((a) => JSON.parse(a));
}

const valueOf = (answers, cmd, predicate) => answers.find((a) => a.cmd === cmd && predicate(a)).value;

// ------------------------------------------------------------------ the tests
before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'build.json')), `no page built in ${site} (scripts/web builds it)`);
  server = await startServer(site);
  await launch();
});

after(async () => {
  if (browser) await browser.close().catch(() => {});
  await stopServer();
  fs.rmSync(work, { recursive: true, force: true });
});

test('the page downloads the game and draws the menu', async () => {
  const page = await open('?script');
  const timings = await page.evaluate(() => window.baylineTimings);
  assert.ok(timings.firstFrameMs > 0);
  assert.equal(await page.$eval('.progress', (bar) => bar.getAttribute('aria-valuenow')), '100',
               'the progress bar followed the download to its end');
  assert.deepEqual(await ask(page, 'scene'), { name: 'Menu', index: 0 });
  assert.ok(await colours(page) > 20, 'the menu frame is nearly one colour');
  await shot(page, 'menu');
  // What adding the page to a home screen takes: the manifest and every icon it names.
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    return Promise.all(manifest.icons.map(async (icon) => [icon.src, (await fetch(icon.src)).status, manifest.display]));
  });
  assert.ok(icons.length >= 3);
  for (const [src, status, display] of icons) {
    assert.equal(status, 200, src);
    assert.equal(display, 'fullscreen');
  }
  await page.close();
  expectNoConsoleErrors();
});

test('console scripts play as on the desktop: the first level to the park button and past it', async () => {
  const page = await open('?script');
  const answers = await playScript(page, scripts.park, {
    onLine: async (line) => { if (line === 'get Canvas/ParkBtn active') await shot(page, 'park-button'); },
  });
  assert.equal(valueOf(answers, 'get', (a) => a.line === scriptLines(scripts.park).indexOf('get Canvas/ParkBtn active') + 1), true,
               'the park button shows in the bay');
  assert.equal(answers.at(-3).value, true, 'the level-complete panel shows');
  await shot(page, 'level-complete');
  await page.close();
  expectNoConsoleErrors();
});

test('console scripts play as on the desktop: the level flow and numbers', async () => {
  for (const file of [scripts.flow, scripts.numbers]) {
    const page = await open('?script');
    await playScript(page, file);
    await page.close();
  }
  expectNoConsoleErrors([/no object "Canvas\/NoSuchLabel"/]);
});

test('the progress outlives the browser killed a second after the last change or after the page hid', async () => {
  // The test wins the first level itself: a page closed just after a change (as the
  // tests above do) may be gone before its copy reaches IndexedDB.
  const page = await open('?script');
  await playScript(page, scripts.park);
  const level = await ask(page, 'get-pref int Level1');
  assert.ok(level > 0, 'the first level was won just now');
  assert.equal((await say(page, 'set-pref string PlayerName "Kim Park"')).includes('"ok": true'), true);
  await sleep(1000);
  await killBrowser();
  await launch();
  const again = await open('?script');
  assert.equal(await ask(again, 'get-pref int Level1'), level);
  assert.equal(await ask(again, 'get-pref string PlayerName'), 'Kim Park');
  // Hiding the page (another tab, another app on a phone) saves at once: with the timer
  // held back, only that can have saved the change before the browser is killed.
  await again.evaluate(() => { Module.baylineSave.delayMs = 600000; });
  const copies = await again.evaluate(() => Module.baylineSave.copies);
  await say(again, 'set-pref int Hidden 7');
  const other = await browser.newPage();
  await other.bringToFront();
  await again.waitForFunction((n) => Module.baylineSave.copies > n && !Module.baylineSave.running, { timeout: 10000 }, copies);
  await killBrowser();
  await launch();
  const third = await open('?script');
  assert.equal(await ask(third, 'get-pref int Hidden'), 7);
  await third.close();
  expectNoConsoleErrors();
});

test('the mouse and the keyboard play through the page', async () => {
  const page = await open();
  // The level carousel opens on the first level (it reads the level when the menu loads).
  await ask(page, 'set-pref int CurrentLevel 0');
  await ask(page, 'load 0');
  const play = await centreOf(page, 'Canvas/MainPanel/Play');
  await page.mouse.click(play.x, play.y);
  await until(page, 'get Canvas/LevelSelection active', true);
  await sleep(500);
  await shot(page, 'level-selection');
  const card = await centreOf(page, 'Canvas/LevelSelection/Cards/Card01/Play');
  await page.mouse.click(card.x, card.y);
  await until(page, 'scene', { name: 'Level', index: 1 });
  await page.keyboard.down('ArrowUp');
  const deadline = Date.now() + 20000;
  while (Date.now() < deadline && await ask(page, 'get Car VehicleController2017.currentSpeed') < 1) await sleep(200);
  await page.keyboard.up('ArrowUp');
  assert.ok(await ask(page, 'get Car VehicleController2017.currentSpeed') >= 1, 'the up arrow drives the car');
  await shot(page, 'level-keyboard');

  // The full-screen button takes the page to full screen and back.
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement, { timeout: 10000 });
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 10000 });

  // The canvas follows the window, and the game's screen follows the canvas.
  await page.setViewport({ width: 960, height: 540 });
  await page.waitForFunction(() => document.getElementById('canvas').width === 960, { timeout: 10000 });
  await sleep(300);
  const pause = await ask(page, 'rect Canvas/PauseBtn');
  assert.ok(pause.x + pause.width <= 960 && pause.x + pause.width > 900, `the pause button keeps to the right edge (${JSON.stringify(pause)})`);
  await page.close();
  expectNoConsoleErrors();
});

test('touches drive the on-screen controls; tilt steers; sound starts at the first touch', async () => {
  const page = await open('', { touch: true, quiet: true });
  await quietly(page, 'window.baylineConsole("set-pref int CurrentLevel 0"), window.baylineConsole("load 0")');
  const before = await quietly(page, 'window.baylineAudioStates()');
  assert.ok(before.length > 0 && before.every((s) => s === 'suspended'), `sound waits for the first touch (${before})`);
  const play = await centreOf(page, 'Canvas/MainPanel/Play');
  await page.touchscreen.tap(play.x, play.y);
  await until(page, 'get Canvas/LevelSelection active', true);
  assert.ok((await page.evaluate(() => window.baylineAudioStates())).some((s) => s === 'running'), 'sound plays after a touch');
  await sleep(300);
  const card = await centreOf(page, 'Canvas/LevelSelection/Cards/Card01/Play');
  await page.touchscreen.tap(card.x, card.y);
  await until(page, 'scene', { name: 'Level', index: 1 });
  assert.equal(await ask(page, 'get Canvas/DrivingInput/Controls/Pedals/Accelerate active'), true,
               'a touch screen plays with the on-screen controls');
  const pedal = await centreOf(page, 'Canvas/DrivingInput/Controls/Pedals/Accelerate');
  await page.touchscreen.touchStart(pedal.x, pedal.y);
  const deadline = Date.now() + 20000;
  while (Date.now() < deadline && await ask(page, 'get Car VehicleController2017.currentSpeed') < 1) await sleep(200);
  await shot(page, 'level-touch');
  await page.touchscreen.touchEnd();
  assert.ok(await ask(page, 'get Car VehicleController2017.currentSpeed') >= 1, 'holding the pedal drives the car');

  // Tilt: the steering method is read at the level's start.
  await ask(page, 'set-pref int ControlType 3');
  await say(page, 'call LevelManager LevelManager.Restart');
  await until(page, 'get Canvas/DrivingInput InputSystem.accelInput', true);
  const tilt = (x) => page.evaluate((gx) => {
    window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      accelerationIncludingGravity: { x: gx, y: 0, z: 9.2 }, interval: 16 }));
  }, x);
  let steer = 0;
  for (let i = 0; i < 40 && steer >= -0.05; ++i) {
    await tilt(4.5);   // the right side up: steers left
    await sleep(50);
    steer = await ask(page, 'get Canvas/DrivingInput InputSystem.steerInput');
  }
  assert.ok(steer < -0.05, `tilting steers (steerInput ${steer})`);

  // A phone held upright is asked to turn; sideways, the game fills the screen.
  await page.setViewport({ width: 390, height: 844, hasTouch: true });
  await page.waitForFunction(() => getComputedStyle(document.getElementById('rotate')).display !== 'none', { timeout: 10000 });
  await shot(page, 'phone-upright');
  await page.setViewport({ width: 844, height: 390, hasTouch: true });
  await page.waitForFunction(() => getComputedStyle(document.getElementById('rotate')).display === 'none' &&
                             document.getElementById('canvas').getBoundingClientRect().width === 844, { timeout: 10000 });
  await sleep(500);
  await shot(page, 'phone-sideways');
  await page.close();
  expectNoConsoleErrors();
});

test('the page starts from its offline cache with the network gone', async () => {
  const page = await open('?script');
  assert.equal(await page.evaluate(() => window.baylineOffline), true, 'the offline cache is set up');
  const version = await page.evaluate(() => window.baylineVersion);
  await page.waitForFunction((v) => caches.has(`bayline-${v}`), {}, version);
  const level = await ask(page, 'get-pref int Level1');
  await stopServer();
  await page.reload({ waitUntil: 'load' });
  await waitRunning(page);
  assert.equal(await page.evaluate(() => window.baylineVersion), version);
  assert.equal(await ask(page, 'get-pref int Level1'), level);
  await shot(page, 'offline');
  await page.close();
  // The page's own attempt to check for a new build meets the closed server.
  expectNoConsoleErrors([/ERR_CONNECTION_REFUSED|Failed to load resource|ServiceWorker/]);
});

test('a new build replaces the cached one and the progress stays', async () => {
  // The same files under another version, as the next build would be.
  const next = path.join(work, 'next-site');
  fs.cpSync(site, next, { recursive: true });
  const old = JSON.parse(fs.readFileSync(path.join(site, 'build.json'), 'utf8')).version;
  const version = `${old.slice(0, 8)}00000000`;
  for (const name of ['sw.js', 'build.json']) {
    const file = path.join(next, name);
    fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replaceAll(old, version));
    fs.rmSync(`${file}.gz`, { force: true });
  }
  server = await startServer(next);
  const page = await open('?script');
  const level = await ask(page, 'get-pref int Level1');
  await page.waitForFunction((v) => caches.keys().then((keys) => keys.length === 1 && keys[0] === `bayline-${v}`),
                             { timeout: 60000 }, version);
  await page.reload({ waitUntil: 'load' });
  await waitRunning(page);
  assert.equal(await page.evaluate(() => window.baylineVersion), version);
  assert.equal(await ask(page, 'get-pref int Level1'), level, 'the saved progress stays');
  await page.close();
  expectNoConsoleErrors();
});

test('an unreadable saved state is moved aside and the game starts afresh', async () => {
  const page = await open('?script');
  await page.evaluate(() => {
    Module.FS.writeFile('/save/state.db', 'this is not a database');
    Module.baylineSave.now();
  });
  await saved(page);
  await page.reload({ waitUntil: 'load' });
  await waitRunning(page);
  const files = await page.evaluate(() => Module.FS.readdir('/save'));
  assert.ok(files.some((name) => name.startsWith('state.db.corrupt-')), `moved aside: ${files}`);
  assert.equal(await ask(page, 'get-pref int Level1'), 0);
  await shot(page, 'fresh-start');
  await page.close();
  expectNoConsoleErrors([/saved state \/save\/state\.db is unusable/]);
});
