// The page side of the browser build, run before the game starts (emcc --pre-js).
//
// Saves: the game writes its SQLite file under /save, which lives in memory; the page mounts the
// browser's IndexedDB there (IDBFS), loads it before the game starts, and copies it back after
// every committed change (the game calls syncSave) and when the tab is hidden or closed. A change
// counts as saved only once its copy has finished.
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

  // Copies: `commit` is the save's commit number a copy must cover. The game's commits are
  // durable only once a copy that started after them has finished; the game hears of each
  // finished copy (qv_save_copied) and of each failed one (qv_save_copy_failed), and a failed
  // copy is tried again, sooner at first, then every 10 s, until one goes through.
  page.requested = 0; // the newest commit asked to be copied
  page.copied = 0; // the newest commit known to be in the browser's storage
  page.copyWaiters = []; // console answers waiting for a copy: {commit, done}
  var retryTimer = null;
  var retryDelay = 250;
  function tellGame(name, types, args) {
    try {
      Module.ccall(name, null, types, args);
    } catch (e) {
      console.error('quorvale: ' + name + ': ' + e);
    }
  }
  function answerWaiters(error) {
    page.copyWaiters = page.copyWaiters.filter(function (w) {
      if (error) {
        w.done({ ok: false, error: 'not saved yet, kept to be saved later: the browser\'s ' +
                 'storage did not take the save (' + error + ')', pending: true });
        return false;
      }
      if (w.commit > page.copied) return true;
      w.done({ ok: true });
      return false;
    });
  }
  // A copy takes only files whose time stamp differs from the stored one, and the in-memory file
  // system stamps whole milliseconds: a commit in the same millisecond as the last copy would
  // look unchanged. So each copy first gives every save file a stamp later than any given
  // before (the files are small; the log is kept under a few MB).
  var lastStamp = 0;
  function stampFiles() {
    var stamp = Math.max(Date.now(), lastStamp + 1);
    FS.readdir(saveDir).forEach(function (name) {
      var path = saveDir + '/' + name;
      if (FS.isFile(FS.lookupPath(path).node.mode)) FS.utime(path, stamp, stamp);
    });
    lastStamp = stamp;
  }
  page.syncSave = function (commit) {
    if (typeof commit === 'number' && commit > page.requested) page.requested = commit;
    if (!page.saveReady || !page.saveClaimed || page.storageProblem) return;
    if (page.syncing) {
      page.syncAgain = true; // a later change: copy again when this copy is done
      return;
    }
    if (retryTimer !== null) {
      clearTimeout(retryTimer);
      retryTimer = null;
    }
    page.syncing = true;
    var covers = page.requested;
    stampFiles();
    FS.syncfs(false, function (err) {
      page.syncing = false;
      if (err) {
        page.lastSyncError = String(err && err.message || err);
        console.error('quorvale: could not copy the save to browser storage: ' + page.lastSyncError);
        tellGame('qv_save_copy_failed', ['string'], [page.lastSyncError]);
        answerWaiters(page.lastSyncError);
        retryTimer = setTimeout(function () {
          retryTimer = null;
          page.syncSave();
        }, retryDelay);
        retryDelay = Math.min(retryDelay * 2, 10000);
      } else {
        page.syncs++;
        retryDelay = 250;
        if (covers > page.copied) page.copied = covers;
        tellGame('qv_save_copied', ['number'], [covers]);
        answerWaiters(null);
      }
      if (page.syncAgain || page.requested > page.copied && !err) {
        page.syncAgain = false;
        page.syncSave();
      }
    });
  };
  // The tab is going (hidden, closed, or the app paused): what the game holds back is committed,
  // and a copy starts. IndexedDB has no way to wait for it, so a tab killed within the copy's few
  // milliseconds still loses what the copy held; nothing acknowledged was in it.
  page.flushSave = function () {
    if (!page.saveReady) return;
    tellGame('qv_save_flush', [], []);
    page.syncSave();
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
  // A "set" is answered once the copy that holds it is in the browser's storage (a Promise).
  page.command = function (cmd) {
    var answer = JSON.parse(Module.ccall('qv_console', 'string', ['string'], [JSON.stringify(cmd)]));
    if (!answer.ok || typeof answer.copy !== 'number') return answer;
    var commit = answer.copy;
    if (commit <= page.copied) return { ok: true };
    return new Promise(function (done) {
      page.copyWaiters.push({ commit: commit, done: done });
    });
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
    if (document.visibilityState === 'hidden') page.flushSave();
  });
  window.addEventListener('pagehide', function () { page.flushSave(); });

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
