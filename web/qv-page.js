// The page side of the browser build, run before the game starts (emcc --pre-js).
//
// Saves: the game writes its SQLite file under /save, which lives in memory; the page mounts the
// browser's IndexedDB there (IDBFS), loads it before the game starts, and copies it back after
// every committed change (the game calls syncSave) and when the tab is hidden or closed.
//
// One save per browser: a tab holds the Web Lock "quorvale-save" for as long as it lives. A second
// tab that finds it taken plays without saving and says so. The game reads saveProblem: empty
// when this tab owns the save, else what keeps it from saving.
Module.qvPage = (function () {
  var page = {
    saveProblem: '',
    saveReady: false,
    frames: 0, // frames the game has run, and when the first was drawn (performance.now() ms)
    firstFrameAt: 0,
    syncing: false,
    syncAgain: false,
    syncs: 0, // completed copies to IndexedDB, for tests
    lastSyncError: null,
  };
  var saveDir = '/save';

  page.syncSave = function () {
    if (!page.saveReady || page.saveProblem) return;
    if (page.syncing) {
      page.syncAgain = true; // a later change: copy again when this copy is done
      return;
    }
    page.syncing = true;
    FS.syncfs(false, function (err) {
      page.syncing = false;
      if (err) {
        page.lastSyncError = String(err);
        console.error('quorvale: could not copy the save to browser storage: ' + err);
      } else {
        page.syncs++;
      }
      if (page.syncAgain) {
        page.syncAgain = false;
        page.syncSave();
      }
    });
  };

  // Holds the lock until the tab goes; calls back with whether this tab has the save.
  function claimSave(done) {
    if (!navigator.locks || !navigator.locks.request) {
      done(true); // no Web Locks (an old browser): one tab is all we can assume
      return;
    }
    navigator.locks.request('quorvale-save', { ifAvailable: true }, function (lock) {
      if (!lock) {
        done(false);
        return undefined;
      }
      done(true);
      return new Promise(function () {}); // never settles: the lock ends with the tab
    }).catch(function (err) {
      console.error('quorvale: cannot ask for the save lock: ' + err);
      done(true);
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(saveDir);
    FS.mount(IDBFS, {}, saveDir);
    addRunDependency('qv-save');
    claimSave(function (mine) {
      if (!mine) {
        page.saveProblem = 'The game is open in another tab, which keeps the save; progress ' +
                           'made in this tab will not be kept.';
      }
      FS.syncfs(true, function (err) {
        if (err && !page.saveProblem) {
          // Writing now would replace a save that may only be out of reach for the moment.
          page.lastSyncError = String(err);
          page.saveProblem = 'The browser storage could not be read (' + err + '); progress ' +
                             'made now will not be kept.';
        }
        page.saveReady = true;
        removeRunDependency('qv-save');
      });
    });
  });

  // The game's console, between frames: command({cmd: 'text', name: 'Cash'}) answers as the
  // desktop's --console does. For QA and the browser tests.
  page.command = function (cmd) {
    return JSON.parse(Module.ccall('qv_console', 'string', ['string'], [JSON.stringify(cmd)]));
  };

  page.frameDone = function () {
    if (page.frames++ === 0) {
      page.firstFrameAt = performance.now();
      Module.qvFirstFrameAt = page.firstFrameAt;
      var s = document.getElementById('status');
      if (s) s.remove();
    }
  };

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') page.syncSave();
  });
  window.addEventListener('pagehide', function () { page.syncSave(); });

  // Phones: landscape where the browser lets a page ask for it (it needs full screen first, and
  // a touch to allow that).
  function askLandscape() {
    var el = document.documentElement;
    var lock = function () {
      if (screen.orientation && screen.orientation.lock) {
        screen.orientation.lock('landscape').catch(function () {});
      }
    };
    if (el.requestFullscreen && !document.fullscreenElement && matchMedia('(pointer: coarse)').matches) {
      el.requestFullscreen({ navigationUI: 'hide' }).then(lock, function () {});
    } else {
      lock();
    }
  }
  window.addEventListener('touchend', askLandscape, { once: true });

  return page;
})();
