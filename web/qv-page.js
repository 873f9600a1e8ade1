// The page side of the browser build, run before the game starts (emcc --pre-js).
//
// Saves: the game writes its SQLite file under /save, which lives in memory; the page mounts the
// browser's IndexedDB there (IDBFS), loads it before the game starts, and copies it back after
// every committed change (the game calls syncSave) and when the tab is hidden or closed.
//
// One save per browser: a tab holds the Web Lock "quorvale-save" for as long as it lives. A second
// tab finds it taken (saveClaimed false); the game then plays without saving and says so.
Module.qvPage = (function () {
  var page = {
    saveClaimed: false,
    storageProblem: '', // why the save could not be read from the browser's storage, if so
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
    if (!page.saveReady || !page.saveClaimed || page.storageProblem) return;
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

  // Holds the lock until the tab goes (or the game lets it go: releaseSave); calls back with
  // whether this tab has the save.
  page.releaseSave = function () {};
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
      return new Promise(function (release) {
        page.releaseSave = function () {
          page.saveClaimed = false;
          release();
        };
      });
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
      page.saveClaimed = mine;
      FS.syncfs(true, function (err) {
        if (err) {
          // Writing now would replace a save that may only be out of reach for the moment.
          page.lastSyncError = String(err);
          page.storageProblem = 'The browser\'s storage could not be read (' + err + '), so ' +
                                'what you do now is kept for this visit only.';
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
