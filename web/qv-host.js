// The page's side of an app that hosts it (emcc --pre-js, after qv-page.js). The Android
// package's activity (android/) puts a JavaScript interface on the page as window.qvAndroid
// (vibrate(ms), leave()) and calls Module.qvHost on its lifecycle and Back key. In a plain
// browser tab there is no qvAndroid and the game is as it was.
Module.qvHost = (function () {
  var host = {};
  function app() {
    return typeof window !== 'undefined' ? window.qvAndroid : undefined;
  }
  host.inApp = function () { return !!app(); };

  // Called by the game (launch/PageHost.cpp).
  host.vibrate = function (ms) {
    var a = app();
    if (a) a.vibrate(ms | 0);
  };
  host.gameEnded = function () {
    var a = app();
    if (a) a.leave();
  };

  // SDL keeps its Web Audio context here once the sound device is open.
  function audio() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  // Called by the activity (android/src/com/quorvale/engine/PageScripts.java).
  // onPause: the process may be killed without another word, so what the game holds back is
  // committed and the save copied now, as when a tab is hidden; and the sound holds while the
  // game is out of sight.
  host.paused = function () {
    if (Module.qvPage) Module.qvPage.flushSave();
    var ctx = audio();
    if (ctx && ctx.state === 'running') ctx.suspend();
  };
  host.resumed = function () {
    var ctx = audio();
    if (ctx && ctx.state === 'suspended') ctx.resume();
  };
  // The Back key, as Esc: true when the game took it.
  host.back = function () {
    if (!Module.qvPage) return false;
    try {
      var answer = Module.qvPage.command({ cmd: 'back' });
      return !!(answer.ok && answer.taken);
    } catch (e) {
      return false; // the game is not running yet (or any more)
    }
  };
  return host;
})();
