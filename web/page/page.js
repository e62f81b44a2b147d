// The page around the game: downloads it with a progress bar, starts it on the canvas,
// and does what the browser leaves to the page: sound and tilt after the first touch,
// the full-screen button, the offline cache, and the console function for scripts.
//
// The address's query gives the game its flags, as its command line does on the desktop:
//   ?script        only the console advances the game (--script: fixed 1/60 s frames, no
//                  player input), so console scripts run as they do on the desktop
//   ?scene=NAME    start in that scene (--scene)
//   ?touch         play with the on-screen controls (--touch)
//
// window.baylineConsole(LINE) runs one console line (docs/automation.md) and returns its
// JSON answer as text.
'use strict';

(function () {
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = loading.querySelector('.bar');
  const progress = loading.querySelector('.progress');
  const statusText = loading.querySelector('.status');
  const problem = document.getElementById('problem');
  const notice = document.getElementById('notice');
  const fullscreenButton = document.getElementById('fullscreen');
  let running = false;

  // A touch screen (a phone, a tablet) is asked to turn sideways when held upright.
  if (navigator.maxTouchPoints > 0 || 'ontouchstart' in window) document.body.classList.add('touch');

  function setState(state) {
    document.body.dataset.state = state;
  }

  function showProblem(title, message, retry = true) {
    setState('problem');
    loading.hidden = true;
    problem.hidden = false;
    problem.querySelector('.title').textContent = title;
    problem.querySelector('.message').textContent = message;
    const button = problem.querySelector('.action');
    button.hidden = !retry;
    button.onclick = () => location.reload();
  }

  let noticeTimer = null;
  function showNotice(text, seconds = 6) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, seconds * 1000);
  }

  function gameArguments() {
    const args = [];
    if (query.has('script')) args.push('--script', '-');
    if (query.get('scene')) args.push('--scene', query.get('scene'));
    if (query.has('touch')) args.push('--touch');
    return args;
  }

  // ---------------------------------------------------------------- sound and tilt
  // Browsers hold sound until the player touches, clicks or types: every audio context the
  // game makes is resumed then, and tilt steering asks for the motion sensor (iOS asks the
  // player) at the same moment.
  const audioContexts = [];
  const BaseAudioContext = window.AudioContext || window.webkitAudioContext;
  if (BaseAudioContext) {
    window.AudioContext = class extends BaseAudioContext {
      constructor(options) {
        super(options);
        audioContexts.push(this);
      }
    };
  }

  const STANDARD_GRAVITY = 9.80665;
  // Device motion is in the device's own axes; the game wants the screen's, in g, with a
  // phone lying face up reading (0, 0, -1).
  function onMotion(event) {
    const a = event.accelerationIncludingGravity;
    if (!running || !a || a.x === null) return;
    const angle = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
    let x = a.x, y = a.y;
    switch ((angle + 360) % 360) {
      case 90: [x, y] = [-a.y, a.x]; break;
      case 180: [x, y] = [-a.x, -a.y]; break;
      case 270: [x, y] = [a.y, -a.x]; break;
      default: break;
    }
    Module._bayline_set_acceleration(-x / STANDARD_GRAVITY, -y / STANDARD_GRAVITY, -a.z / STANDARD_GRAVITY);
  }

  let motionAsked = false;
  function startMotion() {
    if (motionAsked || !('DeviceMotionEvent' in window)) return;
    motionAsked = true;
    const listen = () => window.addEventListener('devicemotion', onMotion);
    if (typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().then((answer) => { if (answer === 'granted') listen(); }).catch(() => {});
    } else {
      listen();
    }
  }

  // What the page's sound is doing: 'suspended' until the first gesture, then 'running'.
  window.baylineAudioStates = () => audioContexts.map((context) => context.state);

  function onGesture() {
    for (const context of audioContexts) if (context.state === 'suspended') context.resume();
    startMotion();
  }
  for (const type of ['pointerdown', 'pointerup', 'touchend', 'keydown']) {
    window.addEventListener(type, onGesture, { capture: true, passive: true });
  }

  // ---------------------------------------------------------------- full screen
  const root = document.documentElement;
  const canFullscreen = !!(root.requestFullscreen || root.webkitRequestFullscreen);
  const standalone = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  fullscreenButton.hidden = !canFullscreen || standalone;
  fullscreenButton.addEventListener('click', async () => {
    try {
      if (document.fullscreenElement || document.webkitFullscreenElement) {
        await (document.exitFullscreen || document.webkitExitFullscreen).call(document);
        return;
      }
      await (root.requestFullscreen || root.webkitRequestFullscreen).call(root, { navigationUI: 'hide' });
      // Phones turn to landscape where the browser allows it (only in full screen).
      if (screen.orientation && screen.orientation.lock) await screen.orientation.lock('landscape').catch(() => {});
    } catch (e) {
      showNotice('This browser would not go full screen.');
    }
    canvas.focus();
  });

  // ---------------------------------------------------------------- the console
  window.baylineConsole = function (line) {
    if (!running) return JSON.stringify({ error: 'the game is not running' });
    return Module.ccall('bayline_console', 'string', ['string'], [String(line)]);
  };

  // ---------------------------------------------------------------- the offline cache
  // Registered once the game runs, so the first visit does not download everything twice;
  // the worker then fills its cache from the browser's (revalidated) copies.
  window.baylineOffline = new Promise((resolve) => {
    window.addEventListener('bayline-started', () => {
      if (!('serviceWorker' in navigator) || query.has('nocache')) {
        resolve(false);
        return;
      }
      navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
        registration.addEventListener('updatefound', () => {
          const worker = registration.installing;
          if (!navigator.serviceWorker.controller || !worker) return;
          worker.addEventListener('statechange', () => {
            if (worker.state === 'activated') showNotice('A new version of Bayline is ready: it starts next time.');
          });
        });
        return navigator.serviceWorker.ready;
      }).then(() => resolve(true), (error) => {
        console.warn('Bayline: no offline copy (' + error + ')');
        resolve(false);
      });
    }, { once: true });
  });

  // ---------------------------------------------------------------- download and start
  function setProgress(fraction, text) {
    const percent = Math.round(Math.min(1, Math.max(0, fraction)) * 100);
    bar.style.width = percent + '%';
    progress.setAttribute('aria-valuenow', String(percent));
    statusText.textContent = text;
  }

  function megabytes(bytes) {
    return (bytes / 1048576).toFixed(1);
  }

  // Fetches every file at once and reports the bytes that arrived against the total the
  // build wrote down (build.json), so the bar moves smoothly across both big files.
  async function download(names, sizes) {
    const total = names.reduce((sum, name) => sum + sizes[name], 0);
    const arrived = new Map(names.map((name) => [name, 0]));
    const report = () => {
      const got = [...arrived.values()].reduce((a, b) => a + b, 0);
      setProgress(0.95 * got / total, `Downloading ${megabytes(got)} of ${megabytes(total)} MB`);
    };
    return Promise.all(names.map(async (name) => {
      const response = await fetch(name);
      if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
      if (!response.body || !response.body.getReader) {
        const buffer = await response.arrayBuffer();
        arrived.set(name, buffer.byteLength);
        report();
        return buffer;
      }
      const reader = response.body.getReader();
      const parts = [];
      let length = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        length += value.length;
        arrived.set(name, length);
        report();
      }
      const bytes = new Uint8Array(length);
      let at = 0;
      for (const part of parts) {
        bytes.set(part, at);
        at += part.length;
      }
      return bytes.buffer;
    }));
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${src} could not be loaded`));
      document.body.appendChild(script);
    });
  }

  async function start() {
    const probe = document.createElement('canvas');
    if (!probe.getContext('webgl2')) {
      showProblem('This browser cannot show the game',
                  'Bayline draws with WebGL 2, which this browser does not offer or has turned off. ' +
                  'A current Chrome, Firefox, Safari or Edge has it.', false);
      return;
    }
    let build;
    try {
      const response = await fetch('build.json', { cache: 'no-cache' });
      build = await response.json();
    } catch (e) {
      showProblem('The game could not be downloaded', 'Check the connection and try again.');
      return;
    }
    window.baylineVersion = build.version;
    const sizes = Object.fromEntries(Object.entries(build.files).map(([name, f]) => [name, f.bytes]));
    let wasm, data;
    try {
      [wasm, data] = await download(['bayline.wasm', 'bayline.data'], sizes);
    } catch (e) {
      console.warn('Bayline: download failed: ' + e.message);
      showProblem('The game could not be downloaded', 'Check the connection and try again.');
      return;
    }
    setProgress(0.97, 'Starting…');

    window.Module = {
      canvas,
      arguments: gameArguments(),
      wasmBinary: wasm,
      getPreloadedPackage: (name) => (name.endsWith('bayline.data') ? data : null),
      locateFile: (path) => path,
      print: (line) => console.log(line),
      setStatus: () => {},
      onAbort: (what) => showProblem('The game stopped', 'Something went wrong inside the game (' + what + '). Reload to play again.'),
      bayline: {
        started() {
          running = true;
          setProgress(1, 'Ready');
          loading.hidden = true;
          setState('running');
          performance.mark('bayline-first-frame');
          window.baylineTimings = { firstFrameMs: performance.now() };
          window.dispatchEvent(new Event('bayline-started'));
          canvas.focus();
        },
        saveRefused() {
          showNotice('This browser keeps no saved progress, so this visit starts afresh.', 10);
        },
        ended(status) {
          running = false;
          if (status === 0) {
            showProblem('Thanks for playing', 'The game has closed. Your progress is saved.');
            problem.querySelector('.action').textContent = 'Play again';
          } else {
            showProblem('The game cannot start', 'It could not start in this browser; the browser\'s console says why.');
          }
        },
      },
    };
    try {
      await loadScript('bayline.data.js');
      await loadScript('bayline.js');
    } catch (e) {
      showProblem('The game could not be downloaded', 'Check the connection and try again.');
      return;
    }
  }

  start();
})();
