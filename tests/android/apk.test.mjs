// The Android package's own assets played as its activity plays them: every request for the
// app's origin goes to the activity's request routing (AssetRouter, on a desktop JVM, reading
// the built APK), headless Chromium stands in for the WebView at a phone's size, and a stand-in
// for the activity's JavaScript interface records what the page asks of the phone. The
// activity's lifecycle and Back key are the activity's own scripts (PageScripts).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { join } from 'node:path';

import { phone, launch, game, until } from '../web/phone-page.mjs';
// A 20:9 phone held in landscape, in CSS pixels.
let router, host, browser, context, page;
const problems = []; // what the page said went wrong

async function startRouter() {
  router = spawn('java', ['-cp', process.env.QV_HOST_ROUTER, 'HostRouter', process.env.QV_APK],
                 { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = createInterface({ input: router.stdout });
  const first = await new Promise((ok, fail) => {
    lines.once('line', ok);
    router.once('exit', (code) => fail(new Error(`the host router ended (${code})`)));
  });
  return JSON.parse(first);
}

// As shouldInterceptRequest: the app's origin is answered by the router; nothing else is
// reachable, as the package has no network permission.
async function routeLikeTheActivity(ctx) {
  await ctx.route((url) => !url.href.startsWith(host.origin + '/'),
                  (route) => route.abort('internetdisconnected'));
  await ctx.route(`${host.origin}/**`, async (route) => {
    const req = route.request();
    const res = await fetch(`http://127.0.0.1:${host.port}/`,
                            { method: req.method(), headers: { 'X-Qv-Url': req.url() } });
    if (res.status === 502) return route.abort('internetdisconnected');
    const headers = {};
    res.headers.forEach((v, k) => {
      if (k === 'content-type' || k === 'cache-control') headers[k] = v;
    });
    const body = Buffer.from(await res.arrayBuffer());
    return route.fulfill({ status: res.status, headers, body });
  });
}

async function newPage() {
  const p = await context.newPage();
  p.on('pageerror', (e) => problems.push('page error: ' + e.message));
  p.on('console', (m) => {
    if (m.type() === 'error' || /failed/i.test(m.text())) problems.push(m.text());
  });
  return p;
}

before(async () => {
  host = await startRouter();
  // As the activity's setMediaPlaybackRequiresUserGesture(false): sound starts untouched.
  browser = await launch(['--autoplay-policy=no-user-gesture-required']);
  context = await browser.newContext(phone);
  await routeLikeTheActivity(context);
  // The stand-in for PageBridge: what the page asks of the phone, in order.
  await context.addInitScript((name) => {
    const calls = [];
    window.qvAndroidCalls = calls;
    window[name] = {
      vibrate: (ms) => { calls.push(['vibrate', ms]); },
      leave: () => { calls.push(['leave']); },
    };
  }, host.interface);
  page = await newPage();
});

after(async () => {
  await browser?.close();
  router?.stdin.end();
  router?.kill();
});

const calls = (p) => p.evaluate(() => window.qvAndroidCalls);


// The simulated ad networks fill after a while of real time; a full-screen ad would take the
// taps and Back meant for the game, so none is ever ready here.
const adKinds = ['admob', 'admob_rewarded', 'vidora', 'vidora_rewarded', 'heyzap'];

async function start(p) {
  await p.goto(host.start);
  await p.waitForFunction(() => window.Module?.qvPage?.frames > 0, null, { timeout: 60000 });
  for (const ad of adKinds) assert.ok((await game(p, { cmd: 'fill', ad, ready: false })).ok);
}

// A tap on the widget's centre once it has come to rest (panels slide in).
async function touch(p, name) {
  let at = await game(p, { cmd: 'where', name });
  for (let i = 0; i < 50; i++) {
    await p.waitForTimeout(100);
    const now = await game(p, { cmd: 'where', name });
    if (now.ok && at.ok && now.x === at.x && now.y === at.y) break;
    at = now;
  }
  assert.ok(at.ok, `${name}: ${JSON.stringify(at)}`);
  await p.touchscreen.tap(at.x, at.y);
}

const shown = (name) => [{ cmd: 'button', name }, (a) => a.ok && a.active && a.interactable];
const active = (name) => [{ cmd: 'active', name }, (a) => a.ok && a.active];
const hidden = (name) => [{ cmd: 'active', name }, (a) => a.ok && !a.active];

test('the page starts from the package, streams its wasm, and registers no service worker',
     async () => {
  await start(page);
  assert.equal(await page.evaluate(() => Module.qvHost.inApp()), true);
  assert.equal(await page.evaluate(() => location.origin), host.origin);
  assert.deepEqual(problems, [], 'the page loaded without a complaint (a wrong MIME type ' +
                                 'makes the wasm streaming compile fail)');
  const workers = await page.evaluate(async () =>
    navigator.serviceWorker ? (await navigator.serviceWorker.getRegistrations()).length : 0);
  assert.equal(workers, 0, 'the package is the offline copy: no service worker in the app');
  const missing = await page.evaluate(async () => (await fetch('/no-such-file.js')).status);
  assert.equal(missing, 404);
});

test('Back closes the open panel first, then the main menu asks whether to leave', async () => {
  await until(page, ...shown('ClickBeginer'), 'the main menu after its loading screen');
  await touch(page, 'ClickBeginer');
  await until(page, ...active('GaragePanel'), 'the car panel');
  assert.equal(await page.evaluate(host.back), true, 'the game took Back');
  await until(page, ...hidden('GaragePanel'), 'the car panel closed by Back');
  assert.equal((await game(page, { cmd: 'active', name: 'ExitPanelObj' })).active, false);
  assert.deepEqual(await calls(page), [], 'Back alone does not leave');
});

test('onPause copies the save and holds the sound, onResume plays on, and the save is there ' +
     'when the activity starts again', async () => {
  await page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', null,
                             { timeout: 30000 });
  await game(page, { cmd: 'set', key: 'Score', int: 4321 });
  const copies = await page.evaluate(() => Module.qvPage.syncs);
  await page.evaluate(host.paused);
  await page.waitForFunction((n) => !Module.qvPage.syncing && Module.qvPage.syncs > n, copies);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended');
  await page.evaluate(host.resumed);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
  await page.close();
  page = await newPage();
  await start(page);
  assert.equal((await game(page, { cmd: 'get', key: 'Score' })).int, 4321);
  assert.equal(await page.evaluate(() => Module.qvPage.saveClaimed), true);
});

test('a hit buzzes the phone: vibrate(150)', async () => {
  await until(page, ...shown('ClickBeginer'), 'the main menu');
  for (const action of ['ClickBeginer', 'SelectCharcter']) {
    assert.ok((await game(page, { cmd: 'press', action })).ok, action);
  }
  await until(page, ...shown('Level1Button'), 'the level selection');
  await game(page, { cmd: 'press', action: 'Level1' });
  await until(page, { cmd: 'scene' }, (a) => a.scene === 'NewMainScene', 'level 1', 60);
  await until(page, ...active('Gas'), 'the driving controls');
  // A scene that has just come in starts at the page's next frame, and its start puts the car
  // at the level's start: place it only after that.
  const frames = await page.evaluate(() => Module.qvPage.frames);
  await page.waitForFunction((n) => Module.qvPage.frames > n + 1, frames);
  // Just behind the cone at x 3, z 22, facing it.
  await game(page, { cmd: 'place', x: 3, z: 26, yaw: 0 });
  await game(page, { cmd: 'drive', throttle: 1, brake: 0, steer: 0 });
  await until(page, { cmd: 'text', name: 'hitText' }, (a) => a.text === '1 / 3', 'the hit');
  await game(page, { cmd: 'drive', release: true });
  assert.deepEqual(await calls(page), [['vibrate', 150]]);
  // Kept beside the package for a person to look at.
  await page.screenshot({ path: join(process.env.QV_APK_BUILD, 'apk-browser-test.png') });
});

test('the game\'s Exit closes the activity: leave()', async () => {
  await game(page, { cmd: 'load', scene: 'MainMenu' });
  await until(page, ...shown('Exitbtn'), 'the main menu again');
  assert.equal(await page.evaluate(host.back), true);
  await until(page, ...shown('Exit'), 'the prompt to leave');
  await touch(page, 'Exit');
  await page.waitForFunction(() => window.qvAndroidCalls.some((c) => c[0] === 'leave'));
  assert.deepEqual((await calls(page)).at(-1), ['leave']);
});
