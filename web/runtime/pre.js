// Linked into bayline.js ahead of the runtime (emcc --pre-js). It gives the game its saved
// state on IndexedDB and the few services the game asks of the page (Module.bayline, which
// src/platform/app/window_runner_web.cpp calls); the page (web/page/page.js) fills in the
// rest of Module before this file runs.

// The saved state: the data folder lives in memory while the game runs and is read from
// IndexedDB before the game starts. Every commit of the store asks for a copy out, which
// happens within delayMs (a burst of commits is copied out once, well within a second);
// hiding the page copies out at once, and so does closing it, as far as the browser lets
// a closing page finish writing.
var BAYLINE_DATA_FOLDER = '/save';

Module['arguments'] = ['--data-dir', BAYLINE_DATA_FOLDER].concat(Module['arguments'] || []);

// The game's log: information to the console's log, warnings and errors as such.
Module['printErr'] = Module['printErr'] || function (line) {
  if (line.startsWith('[error]')) console.error(line);
  else if (line.startsWith('[warn]')) console.warn(line);
  else console.log(line);
};

var baylineSave = {
  usable: false,     // IndexedDB answered when the saved state was read
  delayMs: 250,
  timer: null,
  running: false,
  again: false,
  copies: 0,         // copies out that finished (the browser test waits on them)

  read: function (done) {
    FS.mkdir(BAYLINE_DATA_FOLDER);
    try {
      FS.mount(IDBFS, {}, BAYLINE_DATA_FOLDER);
    } catch (e) {
      baylineSave.refuse(e);
      done();
      return;
    }
    FS.syncfs(true, function (error) {
      if (error) baylineSave.refuse(error);
      else baylineSave.usable = true;
      done();
    });
  },

  // IndexedDB would not give the saved state back: this visit plays without saving, and
  // leaves what is stored there untouched.
  refuse: function (error) {
    baylineSave.usable = false;
    console.warn('Bayline: this browser would not read the saved progress (' + error +
                 '); this visit plays without saving');
    Module['bayline'].saveRefused();
  },

  request: function () {
    if (!baylineSave.usable || baylineSave.timer !== null) return;
    baylineSave.timer = setTimeout(baylineSave.now, baylineSave.delayMs);
  },

  now: function () {
    if (baylineSave.timer !== null) {
      clearTimeout(baylineSave.timer);
      baylineSave.timer = null;
    }
    if (!baylineSave.usable) return;
    // A copy already on its way is followed by one more: it may have missed the last commit.
    if (baylineSave.running) {
      baylineSave.again = true;
      return;
    }
    baylineSave.running = true;
    FS.syncfs(false, function (error) {
      baylineSave.running = false;
      if (error) console.warn('Bayline: saving the progress failed (' + error + '); trying again with the next change');
      else baylineSave.copies++;
      if (baylineSave.again) {
        baylineSave.again = false;
        baylineSave.now();
      }
    });
  },
};

Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  addRunDependency('bayline-saved-state');
  baylineSave.read(function () { removeRunDependency('bayline-saved-state'); });
});

document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') baylineSave.now();
});
window.addEventListener('pagehide', function () { baylineSave.now(); });

// What the game calls. The page may replace started/ended to show its own screens.
Module['bayline'] = Object.assign({
  touchScreen: function () {
    return navigator.maxTouchPoints > 0 || 'ontouchstart' in window;
  },
  requestSave: baylineSave.request,
  vibrate: function () {
    if (navigator.vibrate) navigator.vibrate(200);
  },
  started: function () {},
  ended: function (status) {},
  saveRefused: function () {},
}, Module['bayline'] || {});
Module['baylineSave'] = baylineSave;
