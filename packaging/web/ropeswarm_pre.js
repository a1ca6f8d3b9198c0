// The page around the game: flags from the query string, the data folder kept in IndexedDB,
// the "tap to start" overlay (browsers start audio only after a gesture), and the console
// lines the web test reads ("ropeswarm: ...").
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var pageStart = performance.now();
  var query = new URLSearchParams(window.location.search);
  // Flags a page may pass, with whether they take a value; the game checks the values.
  var flags = { autoplay: false, stats: false, fixedstep: false, seed: true, level: true, frames: true,
                seconds: true, scene: true, watch: true, controllers: true };

  function argumentsFromQuery() {
    var args = ['--content', '/content', '--data-dir', '/data'];
    // The window in CSS pixels; SDL sizes the drawing surface by the device's pixel ratio.
    args.push('--width', String(Math.max(1, Math.round(window.innerWidth))));
    args.push('--height', String(Math.max(1, Math.round(window.innerHeight))));
    query.forEach(function (value, key) {
      if (key === 'trace') {
        args.push('--trace', '/dev/stdout');
      } else if (!(key in flags)) {
        console.warn('ropeswarm: the query flag "' + key + '" is not known and is left out');
      } else if (key === 'fixedstep') {
        args.push('--fixed-step');
      } else if (flags[key]) {
        args.push('--' + key, value);
      } else {
        args.push('--' + key);
      }
    });
    return args;
  }

  Module.canvas = document.getElementById('canvas');
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.SDL_VIDEODRIVER = 'emscripten';
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    Module.addRunDependency('ropeswarm-data');
    FS.syncfs(true, function (error) {
      if (error) console.warn('ropeswarm: cannot read the stored data: ' + error);
      Module.removeRunDependency('ropeswarm-data');
    });
  });

  // One copy to IndexedDB at a time; writes during a copy are picked up by one more.
  var persisting = false;
  var persistAgain = false;
  var persistFailed = false;
  Module.rsPersistData = function () {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    persistFailed = false;
    FS.syncfs(false, function (error) {
      persisting = false;
      if (error) {
        persistFailed = true;
        console.warn('ropeswarm: cannot store the data: ' + error);
      } else if (!persistAgain) {
        console.log('ropeswarm: data stored');
      }
      if (persistAgain) {
        persistAgain = false;
        Module.rsPersistData();
      }
    });
  };

  // Whether every write so far has reached IndexedDB (the web test closes the tab on it).
  Module.rsDataSettled = function () {
    return !persisting && !persistAgain && !persistFailed;
  };

  var tapTime = 0;
  Module.rsFirstFrame = function () {
    var now = performance.now();
    console.log('ropeswarm: first frame ' + (now - tapTime).toFixed(0) + ' ms after the tap, ' +
                (now - pageStart).toFixed(0) + ' ms after the page started');
  };
  Module.rsFinished = function (status, nextScene) {
    console.log('ropeswarm: finished with status ' + status);
    if (nextScene) {
      query.set('scene', nextScene);
      window.location.search = query.toString();
    }
  };

  var overlay = document.getElementById('start');
  function setOverlay(text, note) {
    document.getElementById('start-text').textContent = text;
    document.getElementById('start-note').textContent = note || '';
  }
  Module.setStatus = function (text) {
    if (text) setOverlay('loading', text);
  };
  Module.onAbort = function (what) {
    overlay.classList.remove('hidden');
    setOverlay('the game stopped', String(what));
  };
  Module.onRuntimeInitialized = function () {
    setOverlay('tap to start');
    console.log('ropeswarm: ready ' + (performance.now() - pageStart).toFixed(0) + ' ms after the page started');
    var started = false;
    function start(event) {
      if (started) return;
      started = true;
      event.preventDefault();
      overlay.classList.add('hidden');
      tapTime = performance.now();
      // Inside the gesture, so the game's audio device may start.
      Module.callMain(argumentsFromQuery());
    }
    overlay.addEventListener('pointerup', start);
    overlay.addEventListener('touchend', start);
  };
  // No page zoom or scroll by gestures the canvas does not take.
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });
})();
